// SPDX-License-Identifier: 0BSD
#include "elf_image.hpp"

#include <elf.h>

#include <bit>
#include <cstring>

namespace symbolize {
namespace {

template <typename T>
std::optional<T> record_at(std::string_view bytes, std::uint64_t at) {
  // The first test keeps the subtraction from wrapping. In 100 bytes, a 64-byte record at 60 is
  // refused, as only 40 remain.
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) return std::nullopt;
  T record;
  std::memcpy(&record, bytes.data() + at, sizeof(T));
  return record;
}

// A file of the other byte order than this machine's (a program built for
// s390x, big-endian, read on x86-64): its records' fields turned around.
template <typename Field>
void turn(Field& field) {
  if constexpr (sizeof(Field) == 2) {
    field = __builtin_bswap16(field);
  } else if constexpr (sizeof(Field) == 4) {
    field = __builtin_bswap32(field);
  } else {
    static_assert(sizeof(Field) == 8);
    field = __builtin_bswap64(field);
  }
}

// The headers of either class (32-bit or 64-bit), alike in their fields.
template <typename Header>
void turn_header(Header& header) {
  turn(header.e_machine);
  turn(header.e_phoff);
  turn(header.e_phentsize);
  turn(header.e_phnum);
  turn(header.e_shoff);
  turn(header.e_shentsize);
  turn(header.e_shnum);
  turn(header.e_shstrndx);
}
void turn_fields(Elf64_Ehdr& header) { turn_header(header); }
void turn_fields(Elf32_Ehdr& header) { turn_header(header); }

template <typename Section>
void turn_section(Section& section) {
  turn(section.sh_name);
  turn(section.sh_type);
  turn(section.sh_flags);
  turn(section.sh_addr);
  turn(section.sh_offset);
  turn(section.sh_size);
}
void turn_fields(Elf64_Shdr& section) { turn_section(section); }
void turn_fields(Elf32_Shdr& section) { turn_section(section); }

template <typename Segment>
void turn_segment(Segment& segment) {
  turn(segment.p_type);
  turn(segment.p_vaddr);
}
void turn_fields(Elf64_Phdr& segment) { turn_segment(segment); }
void turn_fields(Elf32_Phdr& segment) { turn_segment(segment); }

void turn_fields(Elf64_Nhdr& note) {
  turn(note.n_namesz);
  turn(note.n_descsz);
  turn(note.n_type);
}

// record_at() of a record whose fields are in the file's byte order.
template <typename T>
std::optional<T> field_record_at(std::string_view bytes, std::uint64_t at, bool turned) {
  auto record = record_at<T>(bytes, at);
  if (record && turned) turn_fields(*record);
  return record;
}

// The section's bytes, when they lie inside the file.
template <typename Section>
std::optional<std::string_view> contents(std::string_view bytes, const Section& section) {
  if (section.sh_type == SHT_NOBITS) return std::string_view();
  if (section.sh_offset > bytes.size() || bytes.size() - section.sh_offset < section.sh_size) return std::nullopt;
  return bytes.substr(section.sh_offset, section.sh_size);
}

std::string hex(std::string_view raw) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : raw) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// The descriptor of the GNU build-id note among the notes in `notes`, or "".
std::string build_id_in(std::string_view notes, bool turned) {
  // Sizes in a note leave out the padding to four bytes: 5 takes 8, 4 stays 4.
  const auto padded = [](std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; };
  std::uint64_t at = 0;
  while (const auto note = field_record_at<Elf64_Nhdr>(notes, at, turned)) {
    const std::uint64_t name_at = at + sizeof(Elf64_Nhdr);
    const std::uint64_t desc_at = name_at + padded(note->n_namesz);
    // This covers the name too, which ends at or before desc_at.
    if (desc_at > notes.size() || notes.size() - desc_at < note->n_descsz) break;
    // The length 4 keeps the closing zero in the comparison; without it the literal would end at
    // "GNU".
    if (note->n_type == NT_GNU_BUILD_ID && notes.substr(name_at, note->n_namesz) == std::string_view("GNU\0", 4))
      return hex(notes.substr(desc_at, note->n_descsz));
    // With a 4-byte name and a 20-byte descriptor, the next note is at 12 + 4 + 20 = 36. Past the
    // end, the next record read fails and ends the loop.
    at = desc_at + padded(note->n_descsz);
  }
  return "";
}

// The records of one ELF class.
struct Elf64 {
  using Header = Elf64_Ehdr;
  using Section = Elf64_Shdr;
  using Segment = Elf64_Phdr;
};
struct Elf32 {
  using Header = Elf32_Ehdr;
  using Section = Elf32_Shdr;
  using Segment = Elf32_Phdr;
};

// The image's start: the lowest address a loaded segment occupies (0 in a
// position-independent program or a library), which the message's offsets
// count from; nullopt when a program header lies outside the file.
template <typename Class>
std::optional<std::uint64_t> image_start(std::string_view bytes, const typename Class::Header& header, bool turned) {
  using Segment = typename Class::Segment;
  std::uint64_t start = UINT64_MAX;
  if (header.e_phnum > 0 && (header.e_phentsize != sizeof(Segment) || header.e_phoff > bytes.size() ||
                             (bytes.size() - header.e_phoff) / sizeof(Segment) < header.e_phnum))
    return std::nullopt;
  for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = field_record_at<Segment>(bytes, header.e_phoff + i * sizeof(Segment), turned);
    if (!segment) return std::nullopt;
    if (segment->p_type == PT_LOAD && segment->p_vaddr < start) start = segment->p_vaddr;
  }
  return start == UINT64_MAX ? 0 : start;
}

template <typename Class>
std::optional<ElfImage> read_image(std::string_view bytes, bool turned) {
  using Section = typename Class::Section;
  const auto header = field_record_at<typename Class::Header>(bytes, 0, turned);
  // The whole table inside the file, so that no offset of an entry wraps.
  if (!header || header->e_shentsize != sizeof(Section) || header->e_shoff > bytes.size() ||
      (bytes.size() - header->e_shoff) / sizeof(Section) < header->e_shnum)
    return std::nullopt;
  std::vector<Section> table;
  for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
    const auto section = field_record_at<Section>(bytes, header->e_shoff + i * sizeof(Section), turned);
    if (!section) return std::nullopt;
    table.push_back(*section);
  }
  const auto start = image_start<Class>(bytes, *header, turned);
  if (!start) return std::nullopt;
  ElfImage image;
  image.machine = header->e_machine;
  image.offset_base = *start;
  if (table.empty()) return image;
  if (header->e_shstrndx >= table.size()) return std::nullopt;
  const auto pool = contents(bytes, table[header->e_shstrndx]);
  if (!pool) return std::nullopt;
  for (const auto& section : table) {
    if (section.sh_name >= pool->size()) return std::nullopt;
    const std::string_view rest = pool->substr(section.sh_name);
    const std::string name(rest.substr(0, rest.find('\0')));
    image.sections.push_back(name);
    const auto data = contents(bytes, section);
    if (!data) return std::nullopt;
    // Code whose end would pass the last address is no code.
    if ((section.sh_flags & SHF_EXECINSTR) && (section.sh_flags & SHF_ALLOC) && section.sh_size > 0 &&
        section.sh_size <= UINT64_MAX - section.sh_addr && section.sh_addr >= *start)
      image.code.push_back({section.sh_addr - *start, section.sh_addr - *start + section.sh_size, section.sh_offset,
                            section.sh_type != SHT_NOBITS});
    if (section.sh_type == SHT_NOTE && image.build_id.empty()) image.build_id = build_id_in(*data, turned);
    if (name == ".gnu_debuglink") image.debug_link = std::string(data->substr(0, data->find('\0')));
  }
  return image;
}

}  // namespace

std::optional<ElfImage> read_elf_image(std::string_view bytes) {
  const auto ident = record_at<Elf32_Ehdr>(bytes, 0);  // the identification bytes both classes begin with
  if (!ident || std::memcmp(ident->e_ident, ELFMAG, SELFMAG) != 0 ||
      (ident->e_ident[EI_DATA] != ELFDATA2LSB && ident->e_ident[EI_DATA] != ELFDATA2MSB))
    return std::nullopt;
  const bool turned = (ident->e_ident[EI_DATA] == ELFDATA2MSB) != (std::endian::native == std::endian::big);
  if (ident->e_ident[EI_CLASS] == ELFCLASS64) return read_image<Elf64>(bytes, turned);
  if (ident->e_ident[EI_CLASS] == ELFCLASS32) return read_image<Elf32>(bytes, turned);
  return std::nullopt;
}

bool in_code(const ElfImage& image, std::uint64_t address) {
  for (const auto& range : image.code)
    if (address >= range.begin && address < range.end) return true;
  return false;
}

bool follows_call(std::string_view bytes, const ElfImage& image, std::uint64_t address) {
  if (image.machine != EM_X86_64 && image.machine != EM_386) return true;  // the same call instructions
  for (const auto& range : image.code) {
    if (address <= range.begin || address > range.end) continue;
    if (!range.in_file) return true;
    const std::uint64_t before = address - range.begin;  // code bytes before the address
    const auto byte_back = [&](std::uint64_t n) -> int {
      if (n > before) return -1;
      const std::uint64_t at = range.file_offset + before - n;
      return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1;
    };
    // call rel32 (E8 and four bytes), or an indirect call (FF /2) of 2 to 7
    // bytes, its ModRM byte right after the FF.
    if (byte_back(5) == 0xE8) return true;
    for (std::uint64_t length = 2; length <= 7; ++length) {
      const int modrm = byte_back(length - 1);
      if (byte_back(length) == 0xFF && modrm >= 0 && (modrm >> 3 & 7) == 2) return true;
    }
    return false;
  }
  return false;
}

}  // namespace symbolize
