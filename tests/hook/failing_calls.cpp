// SPDX-License-Identifier: 0BSD
// Linked into the tests' build of a program (<dir>/hooked/<name>), never into
// the program itself: fails one chosen system read or write, on every system
// alike, through the platform layer's table of system calls.
//
// With SUITE_FAIL_CALL=n in the environment, the reads and writes on standard
// input and output are counted, and the nth fails with the error number
// SUITE_FAIL_ERRNO (5 when not given); every other call goes through. After
// each counted call the file SUITE_CALL_REPORT holds "<calls> <kind>", kind
// being r or w for the failed call's, - while none has failed, so that the
// count is there however the program ends. Without SUITE_FAIL_CALL the
// program runs as it is.
//
// Compiled with the program's own standard (C++17), beside its sources or
// its one-file bundle.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform.hpp"

namespace {

platform::SystemCalls system_own;
long fail_call = 0;
int fail_errno = 5;
const char* report_path = nullptr;
long calls = 0;
char failed_kind = '-';

void report() {
  if (report_path == nullptr) return;
  if (std::FILE* file = std::fopen(report_path, "w")) {
    std::fprintf(file, "%ld %c\n", calls, failed_kind);
    std::fclose(file);
  }
}

// Counts a call on `handle` of `kind` (r or w); true when it is the one to
// fail.
bool fails_now(platform::Handle handle, char kind) {
  if (handle != platform::standard_input && handle != platform::standard_output) return false;
  ++calls;
  const bool now = calls == fail_call;
  if (now) failed_kind = kind;
  report();
  return now;
}

std::ptrdiff_t counted_read(platform::Handle handle, void* into, std::size_t size) {
  if (!fails_now(handle, 'r')) return system_own.read(handle, into, size);
  errno = fail_errno;
  return -1;
}

std::ptrdiff_t counted_write(platform::Handle handle, const void* bytes, std::size_t size) {
  if (!fails_now(handle, 'w')) return system_own.write(handle, bytes, size);
  errno = fail_errno;
  return -1;
}

// Before main: the table already holds the system's calls (it is filled
// when the program is loaded, before any constructor runs).
struct Install {
  Install() {
    const char* call = std::getenv("SUITE_FAIL_CALL");
    if (call == nullptr) return;
    fail_call = std::strtol(call, nullptr, 10);
    if (const char* number = std::getenv("SUITE_FAIL_ERRNO")) fail_errno = std::atoi(number);
    report_path = std::getenv("SUITE_CALL_REPORT");
    system_own = platform::system_calls;
    platform::system_calls = {counted_read, counted_write};
    report();
  }
} install;

}  // namespace
