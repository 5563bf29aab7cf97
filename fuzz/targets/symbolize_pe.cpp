// SPDX-License-Identifier: 0BSD
// The symbolizer's reading of a Windows program (a PE image): whatever the
// bytes, it stays within them; an image it accepts has one name per section
// of its header's count, code ranges that are not reversed, and is asked
// about addresses near them within the file's storage.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "elf_image.hpp"
#include "fuzz_input.hpp"
#include "pe_image.hpp"

namespace {

// The little-endian 16-bit number at `at`, 0 past the end.
std::uint64_t number16(std::string_view bytes, std::uint64_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<unsigned char>(bytes[at]) | static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + 1]))
                                                     << 8;
}

std::uint64_t number32(std::string_view bytes, std::uint64_t at) {
  return number16(bytes, at) | number16(bytes, at + 2) << 16;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<symbolize::ElfImage> image = symbolize::read_pe_image(bytes);
  if (!image) return 0;
  const std::uint64_t count = number16(bytes, number32(bytes, 0x3C) + 6);
  if (image->sections.size() != count)
    fuzz::differ("not one name per section",
                 std::to_string(image->sections.size()) + " names, " + std::to_string(count) + " sections");
  for (const auto& range : image->code) {
    if (range.end < range.begin) fuzz::differ("a reversed code range", std::to_string(range.begin));
    for (const std::uint64_t at : {range.begin, range.begin + 1, range.end, range.end - 1, range.end + 7}) {
      symbolize::in_code(*image, at);
      symbolize::follows_call(bytes, *image, at);
    }
  }
  return 0;
}
