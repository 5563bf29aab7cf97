// SPDX-License-Identifier: 0BSD
// End-to-end harness: runs a built program on exact input bytes and captures
// its standard output, standard error and exit status.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "stop.hpp"
#include "terminal.hpp"

namespace harness {

// Where the program's standard input comes from.
enum class Source {
  bytes,             // the given input bytes, as a regular file
  pipe,              // the given input bytes through a pipe, closed after the last byte
  open_pipe,         // the given input bytes through a pipe that stays open until the
                     // program ends: it never sees the end of its input, so a read
                     // past the given bytes waits until the timeout
  nonblocking_pipe,  // the given input bytes through a pipe whose reading end
                     // is non-blocking, fed only once the program has had time
                     // to find it empty; closed after the last byte
  closed,            // descriptor 0 is not open
  directory,         // descriptor 0 is a directory: every read fails
};

// The error number a checked program stops with when its input is the
// unreadable `source` (closed or directory), as the target's platform gives
// it: on Linux 9 (EBADF) and 21 (EISDIR); under wine both reads fail with
// ERROR_INVALID_FUNCTION, which the C library maps to EINVAL (22).
int unreadable_input_number(Source source);

// Where the program's standard output goes.
enum class Sink {
  file,              // a regular file
  pipe,              // a pipe, drained while the program runs
  terminal,          // a pseudo-terminal in raw mode (no line-end translation)
  full,              // /dev/full: every write fails with "no space"
  closed_pipe,       // a pipe whose reading end is already closed
  nonblocking_pipe,  // a pipe whose writing end is non-blocking, with a slow
                     // reader: nothing is read for a while, then small parts
                     // with pauses, so that the pipe fills and the program's
                     // writes are told to try again
};

// How a failing call is made to fail.
enum class Injection {
  automatic,  // the seccomp filter where it sees the program's calls, else the test build's hook
  seccomp,    // a seccomp filter on the program's system calls, beneath every library
  hook,       // the program's test build (<dir>/hooked/<name>), through the platform
              // layer's table of system calls: every system alike
};

struct Options {
  Source source = Source::bytes;
  Sink sink = Sink::file;
  std::chrono::milliseconds timeout{20000};
  std::vector<std::string> env{};   // extra NAME=value entries
  std::vector<std::string> args{};  // command-line arguments after the program's path
  // When above 0: the Nth read or write system call on descriptor 0 or 1
  // fails with `fail_errno` (the earlier and later ones go through).
  int fail_call = 0;
  int fail_errno = 5;  // EIO
  Injection injection = Injection::automatic;
  // When above 0: limits set for the program alone (setrlimit in the child
  // before exec): its address space (RLIMIT_AS) and the size of any file it
  // writes (RLIMIT_FSIZE), in bytes.
  long long address_space = 0;
  long long file_size = 0;
};

struct Result {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;   // the signal that ended it, 0 if none
  bool timed_out = false;
  int io_calls = 0;           // read and write system calls on descriptors 0 and 1, when counted
  bool failed_write = false;  // the call made to fail was a write
  // A plain Windows program writes text streams, CR LF for each LF: `out`
  // and `err` hold the bytes it wrote (each CR before an LF taken away), and
  // this is false when some LF came without its CR.
  bool platform_line_ends = true;
};

// Path of a built program: the file the build lists for it in programs.tsv
// (a tool: build/bin/<name>), or <dir>/<name> when the environment variable
// SUITE_PROGRAM_DIR names a directory (the one-file bundles); or a test
// fixture by its name (listed in fixtures.tsv; from SUITE_FIXTURE_DIR, when
// set along with SUITE_PROGRAM_DIR).
std::string program(std::string_view name);
// True when SUITE_PROGRAM_DIR is set: the programs under test are the one-file
// bundles, compiled without debug information.
bool bundled();
std::string fixture(std::string_view name);

// Why the program at `path` cannot have its calls failed as `options` ask
// on this target, or nullptr when it can. Under wine the seccomp filter
// never sees a program's calls (wine makes them on descriptors of its own),
// so the hook serves there; a program that writes through the C library's
// streams has calls beneath the hook and no test build.
const char* failing_calls_unavailable(const std::string& path, const Options& options);

// The file a run of `path` with `options` starts: its test build where a
// call is failed through the hook, else `path` itself. Its error places are
// that file's own.
std::string started_file(const std::string& path, const Options& options);

// Runs the program at `path` on `input` as `options` say. With SUITE_SEED_DIR
// set, the input is also kept as a fuzz seed (seeds.hpp).
Result run(const std::string& path, std::string_view input, const Options& options = {});

}  // namespace harness
