// Where a program's output first differs from the expected answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace judge {

struct Difference {
  bool same = true;
  std::size_t byte = 0;  // the first differing byte, counted from 1 (as cmp counts)
  std::size_t line = 0;  // the line it lies on, counted from 1
};

// Byte for byte: the first position where `output` and `answer` differ, or
// where one of them ends before the other.
Difference first_difference(std::string_view output, std::string_view answer);

// One line about the difference: "byte 5, line 2: expected '3', got '4'",
// with "the end of the output" where one of them has no more bytes
// and bytes other than printable ASCII as 0x.. (a CR as 0x0d).
std::string describe(const Difference& difference, std::string_view output, std::string_view answer);

}  // namespace judge
