// SPDX-License-Identifier: 0BSD
// platform: everything the programs and conrt need from the operating system,
// as one short list of calls. Each system supplies all of it in one file
// (posix.cpp, windows.cpp); nothing else in the tree names a system header or
// a signal. The facts about the system, the processor and the compiler are
// decided in config.hpp. A port is its lines there and, for a new system, one
// more such file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config.hpp"

namespace platform {

// ---- Standard handles ----

// A process's standard streams, by the numbers every system gives them.
using Handle = int;
inline constexpr Handle standard_input = 0;
inline constexpr Handle standard_output = 1;
inline constexpr Handle standard_error = 2;

// The checked runtime's streams are bytes as they are: no line-end or
// end-of-file translation (on systems that have a text mode). The plain
// programs keep the system's text streams as they come and never call this.
void use_binary(Handle handle);

// True when the handle is a character device: a console or a terminal.
bool is_console(Handle handle);

// ---- Reading and writing ----

// One read of up to `size` bytes: the number of bytes read, 0 at the end of
// the input, -1 when the read failed (read_error() tells why). An
// interrupted read is repeated, and a non-blocking handle is waited on until
// bytes or the end come: neither is a failure. A closed pipe is the end.
std::ptrdiff_t read(Handle handle, void* into, std::size_t size);

// The error number of the last failed read, 1..255: the system's own code
// where it fits, a documented mapping where the system's codes are not small
// numbers, 100 where there is none.
std::uint16_t read_error();

// One write of `size` bytes: the number of bytes the system took (it may be
// fewer), or -1 when the write failed. Interruptions are repeated and a
// non-blocking handle waited on. A closed pipe or a file past its size limit
// is a failed write, never the end of the process.
std::ptrdiff_t write_once(Handle handle, const void* bytes, std::size_t size);

// Writes all `size` bytes, as many writes as it takes; false when one failed.
// The same on every system, built on write_once: defined below, not by a port.
inline bool write_all(Handle handle, const void* bytes, std::size_t size);

// ---- Process ----

// Makes a closed pipe and a file past its size limit failed writes rather
// than signals that end the process. Called once at start-up by every program.
void keep_running_on_write_failures();

// Ends the process at once with `status`: no handlers, no flushing.
[[noreturn]] void exit_now(int status);

// ---- Code addresses, for the run-time error message ----

// One loaded image: the range of addresses its code and data occupy. An
// address in it is written as its offset from `low`, the image's start, so
// that the message is the same from run to run, with or without
// position-independent code.
struct Module {
  std::uintptr_t low, high;
};

// Fills `into` with up to `limit` loaded images, the program itself first;
// returns how many.
int list_modules(Module* into, int limit);

// Calls `take(address, data)` for each return address on the stack, innermost
// first (walk_stack's own frame and its callers' frames included), until
// `take` returns false or the stack ends. The last address taken is main's
// return into the start-up code, wherever that code lies: in a library of its
// own, or linked into the program (a static link, or Windows).
void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data);

// ---- Processor faults ----

enum class Fault : std::uint16_t {
  division_by_zero = 200,
  stack_overflow = 202,
  invalid_access = 216,
};

// Called with the kind of fault and the address of the faulting instruction;
// it must not return.
using FaultHandler = void (*)(Fault fault, std::uintptr_t place);

// From now on a processor fault raised by the program's own instructions
// calls `handler`. A fault signal sent by another process is no fault: it
// takes its default action.
void catch_faults(FaultHandler handler);

// ---- The system's read and write beneath the calls above ----

// read() and write_once() make each of their system calls through this
// table, and nothing else does. The tests' builds of the programs replace
// its entries before main (from a constructor of their own) to make chosen
// calls fail on every system alike, as SQLite's tests replace its system
// calls; a program never does. An entry behaves as the system's call does:
// the count of bytes moved, or -1 with errno telling why.
struct SystemCalls {
  std::ptrdiff_t (*read)(Handle handle, void* into, std::size_t size);
  std::ptrdiff_t (*write)(Handle handle, const void* bytes, std::size_t size);
};
extern SystemCalls system_calls;

// ---- Built on the calls above, the same on every system ----

inline bool write_all(Handle handle, const void* bytes, std::size_t size) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    const std::ptrdiff_t put = write_once(handle, from, size);
    if (put <= 0) return false;  // a write that takes nothing would never end
    from += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace platform
