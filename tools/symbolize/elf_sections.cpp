// SPDX-License-Identifier: 0BSD
#include "elf_sections.hpp"

#include <elf.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace symbolize {
namespace {

// The fields of an ELF file, read in the file's own byte order (a
// program built for s390x is big-endian, whatever machine reads it).
class ElfFields {
 public:
  ElfFields(std::string_view bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

  // The `size`-byte unsigned field at `at`, if it lies inside.
  std::optional<std::uint64_t> field(std::uint64_t at, int size) const {
    // Subtracting instead of adding `at + size` keeps the test right for huge offsets taken from
    // the file, where the sum could wrap past zero and seem to lie inside.
    if (at > bytes_.size() || bytes_.size() - at < static_cast<std::uint64_t>(size)) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
      // The most significant byte is taken first in either order. A 4-byte little-endian field 01
      // 02 00 00 is read at indexes 3, 2, 1, 0 and gives 0x201.
      const int index = big_endian_ ? i : size - 1 - i;
      // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set
      // all the higher bits of the value.
      value = value << 8 |
              static_cast<unsigned char>(bytes_[static_cast<std::size_t>(at) + static_cast<std::size_t>(index)]);
    }
    return value;
  }

 private:
  std::string_view bytes_;
  bool big_endian_;
};

// Where a section's name and contents are, from its header.
struct Section {
  // `name` is an offset into the section name string table, not text. All three values are as the
  // file gives them, so they must be checked against the bytes before use.
  std::uint64_t name, offset, size;
};

// Where the fields read lie, and their sizes, in one ELF class's records.
struct Layout {
  std::uint64_t table_at, entry_size_at, count_at, names_index_at;  // in the file header
  int address_size;                                                 // of e_shoff, sh_offset and sh_size
  std::uint64_t entry_size;                                         // of a section header
  std::uint64_t name_at, offset_at, size_at;                        // in a section header
};

// Only the positions are taken from the <elf.h> structures. The bytes are never viewed through
// them, so neither alignment nor this machine's byte order matters.
constexpr Layout layout_64{offsetof(Elf64_Ehdr, e_shoff),
                           offsetof(Elf64_Ehdr, e_shentsize),
                           offsetof(Elf64_Ehdr, e_shnum),
                           offsetof(Elf64_Ehdr, e_shstrndx),
                           8,
                           sizeof(Elf64_Shdr),
                           offsetof(Elf64_Shdr, sh_name),
                           offsetof(Elf64_Shdr, sh_offset),
                           offsetof(Elf64_Shdr, sh_size)};
constexpr Layout layout_32{offsetof(Elf32_Ehdr, e_shoff),
                           offsetof(Elf32_Ehdr, e_shentsize),
                           offsetof(Elf32_Ehdr, e_shnum),
                           offsetof(Elf32_Ehdr, e_shstrndx),
                           4,
                           sizeof(Elf32_Shdr),
                           offsetof(Elf32_Shdr, sh_name),
                           offsetof(Elf32_Shdr, sh_offset),
                           offsetof(Elf32_Shdr, sh_size)};

std::optional<Section> section_at(const ElfFields& elf, const Layout& layout, std::uint64_t at) {
  const auto name = elf.field(at + layout.name_at, 4);
  const auto offset = elf.field(at + layout.offset_at, layout.address_size);
  const auto size = elf.field(at + layout.size_at, layout.address_size);
  if (!name || !offset || !size) return std::nullopt;
  return Section{*name, *offset, *size};
}

}  // namespace

std::optional<std::vector<std::string>> read_elf_sections(std::string_view bytes) {
  // The size test comes first: it makes the magic, class and data bytes below readable.
  if (bytes.size() < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
      (bytes[EI_CLASS] != ELFCLASS64 && bytes[EI_CLASS] != ELFCLASS32) ||
      (bytes[EI_DATA] != ELFDATA2LSB && bytes[EI_DATA] != ELFDATA2MSB))
    return std::nullopt;
  const Layout& layout = bytes[EI_CLASS] == ELFCLASS64 ? layout_64 : layout_32;
  const ElfFields elf(bytes, bytes[EI_DATA] == ELFDATA2MSB);
  const auto table_at = elf.field(layout.table_at, layout.address_size);
  const auto entry_size = elf.field(layout.entry_size_at, 2);
  const auto count = elf.field(layout.count_at, 2);
  const auto names_index = elf.field(layout.names_index_at, 2);
  // The loop below steps by the layout's own entry size, so a file that states another one is
  // refused, even when it has no sections.
  if (!table_at || !entry_size || !count || !names_index || *entry_size != layout.entry_size) return std::nullopt;
  std::vector<Section> table;
  for (std::uint64_t i = 0; i < *count; ++i) {
    // With the table's start inside the file and a count of at most 65535, adding `i * entry_size`
    // cannot wrap, and field() then catches a header that runs past the end.
    if (*table_at > bytes.size()) return std::nullopt;
    const auto section = section_at(elf, layout, *table_at + i * layout.entry_size);
    if (!section) return std::nullopt;
    table.push_back(*section);
  }
  std::vector<std::string> names;
  // No sections is a valid answer, an empty list and not nullopt. It must be given before the next
  // test, which an empty table would always fail.
  if (table.empty()) return names;
  if (*names_index >= table.size()) return std::nullopt;
  const Section& strings = table[*names_index];
  if (strings.offset > bytes.size() || bytes.size() - strings.offset < strings.size) return std::nullopt;
  const std::string_view pool = bytes.substr(strings.offset, strings.size);
  for (const auto& section : table) {
    // The offset must be below the pool's size, so an empty pool refuses even offset 0.
    if (section.name >= pool.size()) return std::nullopt;
    const std::string_view rest = pool.substr(section.name);
    // A name runs to its zero byte, or to the pool's end if there is none. Names may share a tail:
    // in "\0.rela.text\0", offset 1 gives ".rela.text" and offset 6 gives ".text".
    names.emplace_back(rest.substr(0, rest.find('\0')));
  }
  return names;
}

bool has_debug_info(const std::vector<std::string>& sections) {
  const auto present = [&](std::string_view name) {
    return std::find(sections.begin(), sections.end(), name) != sections.end();
  };
  // Both kinds are needed, each under either spelling; ".zdebug_" is the older GNU naming of
  // compressed sections. Names are compared whole, so ".debug_line_str" does not count as
  // ".debug_line".
  return (present(".debug_info") || present(".zdebug_info")) && (present(".debug_line") || present(".zdebug_line"));
}

}  // namespace symbolize
