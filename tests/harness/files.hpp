// SPDX-License-Identifier: 0BSD
// The files a test reads whole: what a program wrote to a file, a reference
// text, a program's example input.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace harness {

// All the bytes of the file at `path`; "" when it cannot be read.
inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream all;
  all << file.rdbuf();
  return all.str();
}

#ifdef SUITE_SOURCE_DIR
// A program's example input, examples/<name>.in in the source tree.
inline std::string example_input(const std::string& name) {
  return file_bytes(std::filesystem::path(SUITE_SOURCE_DIR) / "examples" / (name + ".in"));
}
#endif

}  // namespace harness
