// SPDX-License-Identifier: 0BSD
#include "pe_image.hpp"

#include <elf.h>

#include <algorithm>

namespace symbolize {
namespace {

// A little-endian number of `size` bytes at `at`, if it lies inside.
std::optional<std::uint64_t> number_at(std::string_view bytes, std::uint64_t at, int size) {
  if (at > bytes.size() || bytes.size() - at < static_cast<std::uint64_t>(size)) return std::nullopt;
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

constexpr std::uint64_t header_place = 0x3C;    // where the DOS header keeps the PE header's offset
constexpr std::uint64_t file_header_size = 20;  // after the four bytes "PE\0\0"
constexpr std::uint64_t section_header_size = 40;
constexpr std::uint64_t symbol_size = 18;  // the records before the string table
constexpr std::uint16_t magic_32 = 0x10B, magic_64 = 0x20B;
constexpr std::uint16_t machine_amd64 = 0x8664;
constexpr std::uint32_t executable = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE

// A section's name: eight bytes padded with zeros, or "/<decimal>", the
// offset of a longer name in the string table.
std::optional<std::string> section_name(std::string_view bytes, std::uint64_t at, std::uint64_t strings) {
  if (at > bytes.size() || bytes.size() - at < 8) return std::nullopt;
  std::string_view name = bytes.substr(at, 8);
  name = name.substr(0, name.find('\0'));
  if (name.empty() || name[0] != '/') return std::string(name);
  std::uint64_t offset = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    offset = offset * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (strings > bytes.size() || bytes.size() - strings <= offset) return std::nullopt;
  const std::string_view rest = bytes.substr(strings + offset);
  return std::string(rest.substr(0, rest.find('\0')));
}

}  // namespace

std::optional<ElfImage> read_pe_image(std::string_view bytes) {
  if (bytes.substr(0, 2) != "MZ") return std::nullopt;
  const auto pe = number_at(bytes, header_place, 4);
  if (!pe || *pe > bytes.size() || bytes.substr(*pe, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  const std::uint64_t file_header = *pe + 4;
  const auto machine = number_at(bytes, file_header, 2);
  const auto section_count = number_at(bytes, file_header + 2, 2);
  const auto symbols = number_at(bytes, file_header + 8, 4);
  const auto symbol_count = number_at(bytes, file_header + 12, 4);
  const auto optional_size = number_at(bytes, file_header + 16, 2);
  if (!machine || !section_count || !symbols || !symbol_count || !optional_size) return std::nullopt;
  const std::uint64_t optional_header = file_header + file_header_size;
  const auto magic = number_at(bytes, optional_header, 2);
  std::optional<std::uint64_t> base;
  if (magic == magic_64) base = number_at(bytes, optional_header + 24, 8);
  if (magic == magic_32) base = number_at(bytes, optional_header + 28, 4);
  if (!base) return std::nullopt;

  ElfImage image;
  image.offset_base = *base;
  image.machine = *machine == machine_amd64 ? EM_X86_64 : 0;
  const std::uint64_t strings = *symbols + *symbol_count * symbol_size;
  const std::uint64_t table = optional_header + *optional_size;
  for (std::uint64_t i = 0; i < *section_count; ++i) {
    const std::uint64_t header = table + i * section_header_size;
    auto name = section_name(bytes, header, strings);
    const auto size = number_at(bytes, header + 8, 4), place = number_at(bytes, header + 12, 4);
    const auto raw_size = number_at(bytes, header + 16, 4), raw_place = number_at(bytes, header + 20, 4);
    const auto flags = number_at(bytes, header + 36, 4);
    if (!name || !size || !place || !raw_size || !raw_place || !flags) return std::nullopt;
    image.sections.push_back(std::move(*name));
    // The code as far as the file holds it: the rest of the section is zeros.
    if (*flags & executable) image.code.push_back({*place, *place + std::min(*size, *raw_size), *raw_place, true});
  }
  return image;
}

}  // namespace symbolize
