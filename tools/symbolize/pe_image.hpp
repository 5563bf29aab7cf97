// SPDX-License-Identifier: 0BSD
// A Windows program (a PE image) described as the symbolizer describes an
// ELF program: its section names (to tell whether it carries debug
// information), its code ranges, its machine, and its image base, which the
// run-time error message's offsets count from.
#pragma once

#include <optional>
#include <string_view>

#include "elf_image.hpp"

namespace symbolize {

// The image of the PE file held in `bytes` (32-bit or 64-bit); nullopt when
// `bytes` is not one (or its tables lie outside it). Code ranges are in the
// image's own offsets (relative virtual addresses), as the message gives
// them; an x86-64 image has the machine EM_X86_64. Section names longer than
// eight bytes (".debug_info") are read from the file's string table, where
// the linker leaves them. There is no build-id and no separate debug file.
std::optional<ElfImage> read_pe_image(std::string_view bytes);

}  // namespace symbolize
