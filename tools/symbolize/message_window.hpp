// SPDX-License-Identifier: 0BSD
// What is kept of a program's output while it is read, piece by piece: the
// output from the first "Runtime error " on, as far as a run-time error
// message can reach; what comes before is only looked through, what comes
// after is not wanted. parse_message() finds in the kept text the message it
// would find in the whole output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace symbolize {

class MessageWindow {
 public:
  // The lines a message has at most (its first line, the error place
  // again, 257 back-trace lines and the empty line), and the bytes they
  // take at most, a malformed message's longer lines included.
  static constexpr std::size_t most_lines = 260;
  static constexpr std::size_t most_bytes = 16 * 1024;

  // Takes the next piece of the output.
  void add(std::string_view piece);
  // True when the rest of the output can change nothing: the message's
  // lines are all there.
  bool full() const { return full_; }
  // The kept text: "" until the message's first line begins.
  const std::string& text() const { return kept_; }
  // The bytes of output looked through so far.
  std::uint64_t seen() const { return seen_; }

 private:
  void keep(std::string_view piece);

  std::string before_;  // the last bytes before the first line, where its beginning may lie
  std::string kept_;
  std::size_t lines_ = 0;
  std::uint64_t seen_ = 0;
  bool found_ = false;
  bool full_ = false;
};

}  // namespace symbolize
