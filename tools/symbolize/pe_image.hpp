// What the symbolizer needs of a Windows program (a PE image): the address
// its image is linked at, which the run-time error message's offsets count
// from, and its section names, to tell whether it carries debug information.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symbolize {

struct PeImage {
  std::uint64_t image_base = 0;
  std::vector<std::string> sections;
};

// The image base and section names of the PE file held in `bytes` (32-bit or
// 64-bit); nullopt when `bytes` is not one (or its tables lie outside it).
// Section names longer than eight bytes (".debug_info") are read from the
// file's string table, as the linker leaves them.
std::optional<PeImage> read_pe_image(std::string_view bytes);

}  // namespace symbolize
