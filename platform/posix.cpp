// SPDX-License-Identifier: 0BSD
// The platform layer on POSIX systems (Linux and its kin): descriptors and
// the process (posix_trace.cpp: faults and code addresses, for conrt alone).
#include "config.hpp"
#if PLATFORM_POSIX

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform.hpp"

namespace platform {

namespace {

// ---- Reading and writing ----

std::uint16_t last_read_error = 0;

bool try_again() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// Waits until the handle can be read or written (`events`); false when even
// the wait failed, and the call must give up.
bool wait_until_ready(Handle handle, short events) {
  pollfd ready{handle, events, 0};
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

// The one loop around the system's read and write calls: an interrupted
// call is made again, and on a non-blocking handle that has nothing for it
// yet, again once the handle is ready. Returns what the call returned, or -1
// with errno telling why it failed.
template <class Call>
std::ptrdiff_t until_done(Handle handle, short events, Call call) {
  for (;;) {
    const std::ptrdiff_t done = call();
    if (done >= 0) return static_cast<std::ptrdiff_t>(done);
    if (try_again() ? !wait_until_ready(handle, events) : errno != EINTR) return -1;
  }
}

std::uint16_t error_number(int code) { return code > 0 && code < 256 ? static_cast<std::uint16_t>(code) : 100; }

std::ptrdiff_t system_read(Handle handle, void* into, std::size_t size) { return ::read(handle, into, size); }

std::ptrdiff_t system_write(Handle handle, const void* bytes, std::size_t size) { return ::write(handle, bytes, size); }

}  // namespace

SystemCalls system_calls = {system_read, system_write};

// ---- Standard handles ----

void use_binary(Handle) {}  // bytes are bytes here: there is no text mode

bool is_console(Handle handle) { return ::isatty(handle) == 1; }

// ---- Reading and writing ----

std::ptrdiff_t read(Handle handle, void* into, std::size_t size) {
  const std::ptrdiff_t got = until_done(handle, POLLIN, [&] { return system_calls.read(handle, into, size); });
  if (got < 0) last_read_error = error_number(errno);
  return got;
}

std::uint16_t read_error() { return last_read_error; }

std::ptrdiff_t write_once(Handle handle, const void* bytes, std::size_t size) {
  return until_done(handle, POLLOUT, [&] { return system_calls.write(handle, bytes, size); });
}

// ---- Process ----

void keep_running_on_write_failures() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

void exit_now(int status) { ::_exit(status); }

}  // namespace platform

#endif  // PLATFORM_POSIX
