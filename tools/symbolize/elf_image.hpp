// SPDX-License-Identifier: 0BSD
// What the symbolizer needs to know of an ELF program beyond its section
// names: where its code lies, its GNU build-id, and the name of the separate
// file that holds its debug information, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symbolize {

// One range of code, [begin, end) in offsets from the image's start, as the
// run-time error message gives them.
struct CodeRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::uint64_t file_offset = 0;  // where `begin` lies in the file
  bool in_file = false;           // false in a separate debug file, which keeps no code
};

struct ElfImage {
  std::vector<std::string> sections;  // every section's name
  std::vector<CodeRange> code;        // the executable sections that occupy memory
  std::string build_id;               // the GNU build-id in lowercase hex, "" when none
  std::string debug_link;             // the file named by .gnu_debuglink, "" when none
  std::uint16_t machine = 0;          // e_machine: EM_X86_64, EM_AARCH64, ...
  // What the message's offsets count from in the addresses addr2line takes:
  // the lowest address a loaded segment of an ELF program occupies (0 when
  // it is position-independent), the image base for a PE image (pe_image.hpp).
  std::uint64_t offset_base = 0;
};

// The image of a 32-bit or 64-bit ELF file of either byte order held in `bytes`; nullopt when
// `bytes` is not one (or one of its tables lies outside it).
std::optional<ElfImage> read_elf_image(std::string_view bytes);

// True when `address` lies in one of the image's code ranges.
bool in_code(const ElfImage& image, std::uint64_t address);

// Whether the code of the image in `bytes` (the file it was read from) has a
// call instruction ending right before `address`, as before every return
// address. True where that cannot be told: a machine other than x86, or
// code not in the file.
bool follows_call(std::string_view bytes, const ElfImage& image, std::uint64_t address);

}  // namespace symbolize
