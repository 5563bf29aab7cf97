// SPDX-License-Identifier: 0BSD
// An interactive run on a pseudo-terminal: input fed piece by piece and
// output read as it arrives, to see when a program writes its output out.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "fd.hpp"

namespace harness {

// Where a Terminal session's standard input comes from.
enum class TerminalInput {
  pipe,   // a pipe fed by send(), ended by close_input()
  typed,  // the terminal itself, line by line (canonical mode, no echo): a
          // read returns one typed line, and Ctrl-D ("\x04") at the start
          // of a line makes one read return 0 bytes, after which typing goes on
};

class Terminal {
 public:
  explicit Terminal(const std::string& path, TerminalInput input = TerminalInput::pipe);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void send(std::string_view bytes);
  void close_input();
  // What arrived on the terminal within `wait` (at least `want` bytes, or all
  // that came before the wait ran out).
  std::string read(std::size_t want, std::chrono::milliseconds wait);
  // Waits for the end; returns the exit status (-1 on a signal) and the rest
  // of the output in `rest`.
  int finish(std::string* rest);

 private:
  int pid_ = -1;
  Fd master_;
  Fd input_;
};

}  // namespace harness
