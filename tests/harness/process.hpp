// SPDX-License-Identifier: 0BSD
// Starting a program under test: the descriptors it gets, its environment and
// limits, and what the harness reads back. Shared by run() and Terminal.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "fd.hpp"
#include "run.hpp"

namespace harness::process {

using Clock = std::chrono::steady_clock;

// Throws with `what` and the current errno's text: a harness failure, never
// the program's.
[[noreturn]] void fail(const char* what);

// A memory file holding `bytes`, positioned at its start.
Fd memory_file(std::string_view bytes);
// Everything `fd` holds, from its start.
std::string slurp(int fd);
// Appends whatever `fd` has now, at most `most` bytes; returns false once it
// is at its end.
bool drain(int fd, std::string* into, std::size_t most = 65536);

// A pseudo-terminal in raw mode; with `typed_lines`, input comes line by line
// with Ctrl-D as the end of file, while output stays raw.
void open_raw_terminal(Fd* master, Fd* slave, bool typed_lines = false);

// The harness's own environment followed by `extra`; the strings live in
// `store`.
std::vector<char*> environment(const std::vector<std::string>& extra, std::vector<std::string>* store);

// What the child is given: its three standard descriptors (`in` -1 leaves
// descriptor 0 closed), and when `options` is set, its arguments and limits.
struct Child {
  const std::string& path;
  int in, out, err;
  char** env;
  int notify = -1;  // when set, the socket on which to hand over the I/O listener
  const Options* options = nullptr;
  // What is exec'd: the emulator's arguments, if any, and `path` (start()
  // fills it in).
  std::vector<std::string> command{};
};

// In the child: sets up the descriptors, signals and limits, and execs.
[[noreturn]] void exec_child(const Child& child);

// Forks; the child execs as `child` says. Returns the child's process id.
int start(const Child& child);

// Exit status or ending signal of a wait status.
void decode_status(int raw, Result* result);

}  // namespace harness::process
