// SPDX-License-Identifier: 0BSD
// The section names of an ELF program, to tell whether it carries debug
// information before addr2line is asked about it. read_elf_sections() reads
// the section table alone, field by field in the file's byte order: the
// plain reading that the image reader (elf_image.hpp) is held to by its fuzz
// target and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symbolize {

// The names of the sections of a 32-bit or 64-bit ELF file of either byte order held in
// `bytes`; nullopt when `bytes` is not one (or its tables lie outside it).
std::optional<std::vector<std::string>> read_elf_sections(std::string_view bytes);

// True when the sections include DWARF line and unit information.
bool has_debug_info(const std::vector<std::string>& sections);

}  // namespace symbolize
