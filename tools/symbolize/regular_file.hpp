// SPDX-License-Identifier: 0BSD
// Reading the files the symbolizer is given or finds, whatever they turn out
// to be: a directory, a FIFO, a device, or a file too large to be a program
// is refused with one line saying so, and nothing is read without end.
#pragma once

#include <cstdint>
#include <string>

namespace symbolize {

// The largest program or debug file read: far above any console program,
// far below what would strain the memory of the machine reading it.
constexpr std::uint64_t largest_file = std::uint64_t{1} << 30;

// Reads the whole of the regular file at `path` into `contents`. Returns "",
// or one line saying why not: it cannot be opened, is no regular file (it is
// then not opened at all, so that a FIFO does not wait for a writer), or
// holds more than `limit` bytes.
std::string read_regular_file(const std::string& path, std::string* contents, std::uint64_t limit = largest_file);

// Whether there is a file of any kind at `path`.
bool exists(const std::string& path);

// The limit's text: "1 GiB", "16 MiB", or a count of bytes.
std::string size_text(std::uint64_t bytes);

}  // namespace symbolize
