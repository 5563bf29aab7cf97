#include "elf_sections.hpp"

#include <elf.h>

#include <algorithm>
#include <cstring>

namespace symbolize {
namespace {

// Copies a record of type T from `bytes` at `at`, if it lies inside.
template <typename T>
std::optional<T> record_at(std::string_view bytes, std::uint64_t at) {
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) return std::nullopt;
  T record;
  std::memcpy(&record, bytes.data() + at, sizeof(T));
  return record;
}

}  // namespace

std::optional<std::vector<std::string>> read_elf_sections(std::string_view bytes) {
  const auto header = record_at<Elf64_Ehdr>(bytes, 0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
      header->e_ident[EI_DATA] != ELFDATA2LSB || header->e_shentsize != sizeof(Elf64_Shdr))
    return std::nullopt;
  std::vector<Elf64_Shdr> table;
  for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
    const auto section = record_at<Elf64_Shdr>(bytes, header->e_shoff + i * sizeof(Elf64_Shdr));
    if (!section) return std::nullopt;
    table.push_back(*section);
  }
  std::vector<std::string> names;
  if (table.empty()) return names;
  if (header->e_shstrndx >= table.size()) return std::nullopt;
  const Elf64_Shdr& strings = table[header->e_shstrndx];
  if (strings.sh_offset > bytes.size() || bytes.size() - strings.sh_offset < strings.sh_size) return std::nullopt;
  const std::string_view pool = bytes.substr(strings.sh_offset, strings.sh_size);
  for (const auto& section : table) {
    if (section.sh_name >= pool.size()) return std::nullopt;
    const std::string_view rest = pool.substr(section.sh_name);
    names.emplace_back(rest.substr(0, rest.find('\0')));
  }
  return names;
}

bool has_debug_info(const std::vector<std::string>& sections) {
  const auto present = [&](std::string_view name) {
    return std::find(sections.begin(), sections.end(), name) != sections.end();
  };
  return (present(".debug_info") || present(".zdebug_info")) && (present(".debug_line") || present(".zdebug_line"));
}

}  // namespace symbolize
