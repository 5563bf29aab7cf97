// SPDX-License-Identifier: 0BSD
// Fuzz-seed capture. `make fuzz` runs the suite once with SUITE_SEED_DIR set;
// then every input that run() feeds a program is kept as
// <dir>/<program>/<hash of the input>, and the fuzzers start from those
// files. Without SUITE_SEED_DIR nothing is written.
#pragma once

#include <string>
#include <string_view>

namespace harness::seeds {

// The directory seeds go to, or "" when none is asked for.
std::string directory();

// Keeps `input` as a seed of the program at `path`, when a directory is set.
void keep(const std::string& path, std::string_view input);

}  // namespace harness::seeds
