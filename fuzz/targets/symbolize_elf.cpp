// SPDX-License-Identifier: 0BSD
// The symbolizer's reading of an ELF program: the image reader (which also
// finds the code, the build-id and the debug link) against the plain field
// by field reading of the section table alone. A file the image reader
// accepts has the sections the plain reading finds; one the plain reading
// refuses, the image reader refuses too. The code ranges are then asked
// about addresses the input gives, within the file's storage.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "elf_image.hpp"
#include "elf_sections.hpp"
#include "fuzz_input.hpp"

namespace {

std::string names(const std::vector<std::string>& sections) {
  std::string text;
  for (const auto& name : sections) text += fuzz::quoted(name) + " ";
  return text;
}

// Addresses to ask about: each code range's ends and the bytes around them,
// and the first eight bytes of the file taken as one.
std::vector<std::uint64_t> probes(const symbolize::ElfImage& image, std::string_view bytes) {
  std::vector<std::uint64_t> all;
  for (const auto& range : image.code)
    for (const std::uint64_t at : {range.begin, range.end})
      for (const std::uint64_t step : {0, 1, 2, 5, 7, 8}) all.insert(all.end(), {at + step, at - step});
  std::uint64_t word = 0;
  std::memcpy(&word, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof word));
  all.push_back(word);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<symbolize::ElfImage> image = symbolize::read_elf_image(bytes);
  const std::optional<std::vector<std::string>> sections = symbolize::read_elf_sections(bytes);
  if (image && !sections)
    fuzz::differ("the image reader accepts what the section reader refuses", names(image->sections));
  if (!image) return 0;
  if (image->sections != *sections)
    fuzz::differ("the readers find other sections",
                 "image " + names(image->sections) + "; sections " + names(*sections));
  for (const auto& range : image->code)
    if (range.end <= range.begin) fuzz::differ("an empty or reversed code range", std::to_string(range.begin));
  for (const std::uint64_t address : probes(*image, bytes)) {
    const bool inside = symbolize::in_code(*image, address);
    const bool after_call = symbolize::follows_call(bytes, *image, address);
    // Past no code at all, nothing can follow a call on x86-64.
    if (image->machine == 62 && after_call && !inside && !symbolize::in_code(*image, address - 1))
      fuzz::differ("a call found outside the code", std::to_string(address));
  }
  return 0;
}
