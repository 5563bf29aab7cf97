// SPDX-License-Identifier: 0BSD
// The platform layer on Windows: the C run-time library's descriptors (so
// that text mode, where a program keeps it, is the system's own), and the
// process (windows_trace.cpp: faults and code addresses, for conrt alone).
#include "config.hpp"
#if PLATFORM_WINDOWS

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>

#include "platform.hpp"

namespace platform {

namespace {

// ---- Reading and writing ----

std::uint16_t last_read_error = 0;

// The largest count one call of the C library's descriptor calls takes.
unsigned int call_size(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size); }

// A pipe in non-blocking mode that has nothing for the read yet.
bool nothing_yet() { return GetLastError() == ERROR_NO_DATA; }

// The C library's number for what went wrong: it has already mapped the
// system's code (GetLastError) to one of its small numbers, which are the
// same as POSIX's for every failure a read meets (EBADF 9, EACCES 13,
// EINVAL 22, ...); 100 where it gives none.
std::uint16_t error_number(int code) { return code > 0 && code < 256 ? static_cast<std::uint16_t>(code) : 100; }

std::ptrdiff_t system_read(Handle handle, void* into, std::size_t size) {
  return ::_read(handle, into, call_size(size));
}

std::ptrdiff_t system_write(Handle handle, const void* bytes, std::size_t size) {
  return ::_write(handle, bytes, call_size(size));
}

}  // namespace

SystemCalls system_calls = {system_read, system_write};

// ---- Standard handles ----

void use_binary(Handle handle) { _setmode(handle, _O_BINARY); }

// A character device with a console mode: a console window. The null device
// is a character device too, but output to it is as to a file (as on POSIX
// systems, where it is no terminal).
bool is_console(Handle handle) {
  const HANDLE system_handle = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
  DWORD mode = 0;
  return system_handle != INVALID_HANDLE_VALUE && GetFileType(system_handle) == FILE_TYPE_CHAR &&
         GetConsoleMode(system_handle, &mode) != 0;
}

// ---- Reading and writing ----

std::ptrdiff_t read(Handle handle, void* into, std::size_t size) {
  for (;;) {
    SetLastError(0);
    const std::ptrdiff_t got = system_calls.read(handle, into, size);
    if (got >= 0) return got;
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // the writer has gone: the end
    if (nothing_yet()) {
      Sleep(1);
      continue;
    }
    last_read_error = error_number(errno);
    return -1;
  }
}

std::uint16_t read_error() { return last_read_error; }

std::ptrdiff_t write_once(Handle handle, const void* bytes, std::size_t size) {
  const std::ptrdiff_t put = system_calls.write(handle, bytes, size);
  return put < 0 ? -1 : put;  // a closed pipe is a failed write (EPIPE)
}

// ---- Process ----

// Windows has no signals for these: a closed pipe and a full disk already
// make a write fail.
void keep_running_on_write_failures() {}

void exit_now(int status) { ::_exit(status); }

}  // namespace platform

#endif  // PLATFORM_WINDOWS
