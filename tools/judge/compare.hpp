// SPDX-License-Identifier: 0BSD
// Where a program's output first differs from the expected answer: byte for
// byte, or token by token in the manner of the usual default output checker.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Reads a file from its start in pieces of a fixed size, so that files larger
// than memory compare in a bounded space.
class ByteStream {
 public:
  explicit ByteStream(int fd) : fd_(fd) {}
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  // The next byte (0..255) without taking it, or -1 at the end or on a failed read.
  int peek() {
    if (at_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  int get() {
    const int byte = peek();
    if (byte >= 0) ++at_;
    return byte;
  }

 private:
  bool refill();

  int fd_;
  std::uint64_t offset_ = 0;  // of the byte after the buffer's last
  std::size_t at_ = 0, end_ = 0;
  char buffer_[65536];
};

// The outcome of a comparison: same, or one line saying where and how not.
struct Comparison {
  bool same = true;
  std::string said;
};

// Byte for byte, as first_difference and describe, reading both files from
// their start in pieces.
Comparison compare_exact(int output_fd, int answer_fd);

struct TokenRules {
  bool case_sensitive = false;          // else letters A-Z and a-z compare alike
  bool space_change_sensitive = false;  // else any run of white space equals any other
};

// Token by token, tokens being the runs of bytes other than white space
// (space, tab, LF, VT, FF, CR): "token 3, line 2: expected "5", got "6"",
// the line being the output's, the tokens shown up to 40 bytes. With
// space_change_sensitive the white space between, before and after the
// tokens must be the same bytes too.
Comparison compare_tokens(int output_fd, int answer_fd, const TokenRules& rules);

// `text` with every byte other than printable ASCII, and the backslash, as an
// escape (\n, \r, \t, \\, \xNN): a name or a line of a program's own making
// shown on one line of the judge's, so that it cannot forge another.
std::string shown(std::string_view text);

}  // namespace judge
