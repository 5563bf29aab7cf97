// SPDX-License-Identifier: 0BSD
// conrt: the checked console runtime.
//
// A checked program is a sequence of statements on two streams:
//   read statement:  read_int(x); io_check(); ... read_end() or read_ln(); io_check();
//   write statement: write_int / write_char / write_str, each + io_check(); ...
//                    write_end() or write_ln(); io_check();
// plus, where the program wants them, range_check() on narrow stores and array
// indices (error 201) and checked_add() / checked_sub() for signed 32-bit
// arithmetic (error 215).
//
// Standard input and output go through fixed 256-byte buffers, one system call
// per buffer; standard output is written out at every statement end only when
// it is a terminal. A failure is reported only by the run-time error stop: a
// message on standard output after the program's own output, then the process
// ends with the error number as its exit status. Nothing is written to
// standard error. At the normal end standard output is written out and the
// process ends with 0 (or 101 if that last write-out fails).
//
// Error numbers: 101 output not fully written (also past the file-size
// limit), 106 malformed integer token,
// 201 range check, 215 overflow check, 200 division by zero, 202 stack
// overflow, 216 invalid memory access, and for a failed read of standard
// input the system's error code (Linux errno; 100 if it has none). A fault
// signal sent by a process (kill, raise) is no fault: it takes its default
// action.
#pragma once

#include <cstdint>
#include <string_view>

#include "config.hpp"
#include "word_bits.hpp"

namespace conrt {

// While an I/O error is pending (until the io_check that reports it), every
// operation below that reads or writes bytes does nothing; read_int still
// stores 0.

// ---- Read statements (standard input) ----

// Reads one integer token into `destination`; 0 at the end of the input
// (which is asked about again at every read, so a terminal can go on after
// Ctrl-D). A malformed token leaves 0 and makes error 106 pending.
inline void read_int(std::int32_t& destination);
// Closes a read statement; the rest of the line stays for the next read.
inline void read_end() {}
// Discards the rest of the current line, its line end included.
void read_ln();

// ---- Write statements (standard output) ----

// `width` is a minimum: shorter text is preceded by blanks.
inline void write_int(std::int32_t value, std::int32_t width);
inline void write_char(char byte, std::int32_t width);
void write_str(std::string_view text, std::int32_t width);  // at most 255 bytes
inline void write_end();                                    // writes standard output out when it is a terminal
void write_ln();                                            // CR LF, then as write_end

// ---- The run-time error stop ----

// Stops the program with `number`; the error place is the return address of
// this call. The checks below stop through the same path.
[[noreturn]] void run_error(std::uint16_t number);

}  // namespace conrt

// ---- Checks ----
// Like assert, the checks are macros: the test is inline and the unlikely call of
// the stop sits in the caller's code at the caller's line, so the error place
// the message names (and addr2line resolves) is the failing check itself.
//
// Two checks' stop calls would be the same code, which both compilers like to
// fold into one shared call (and one place, with no line of its own). An empty
// asm statement that carries a number of its own after each call makes every
// check's tail different code, so each check keeps its own call, under any
// compiler and any options. It emits nothing: the return address of the call
// is the trap, at the check's line.

#define CONRT_STOP_(call) (call, CONRT_OWN_PLACE_(__COUNTER__), PLATFORM_TRAP())
#define CONRT_OWN_PLACE_(number) __extension__({ asm volatile("" ::"i"(number)); })

// Reports a pending I/O error (and clears it) through the run-time error stop.
#define io_check() \
  (PLATFORM_UNLIKELY(::conrt::detail::pending != 0) ? CONRT_STOP_(::conrt::detail::stop_pending()) : void())

// Error 201 when `value` lies outside lowest..highest (full 32-bit compare).
#define range_check(value, lowest, highest)                                                                            \
  (PLATFORM_UNLIKELY(::conrt::detail::outside((value), (lowest), (highest))) ? CONRT_STOP_(::conrt::detail::stop(201)) \
                                                                             : void())

// a + b and a - b on signed 32-bit values; error 215 when the exact result
// leaves -2147483648..2147483647.
#define checked_add(a, b) CONRT_CHECKED_(::platform::add_overflows, a, b)
#define checked_sub(a, b) CONRT_CHECKED_(::platform::sub_overflows, a, b)
// Each use names its result afresh (__COUNTER__), so that nested uses, as in
// checked_add(checked_add(a, b), c), do not shadow one another.
#define CONRT_CHECKED_(op, a, b) CONRT_CHECKED_AS_(op, a, b, CONRT_JOIN_(conrt_result_, __COUNTER__))
#define CONRT_JOIN_(x, y) CONRT_JOIN2_(x, y)
#define CONRT_JOIN2_(x, y) x##y
#define CONRT_CHECKED_AS_(op, a, b, result)                                                         \
  __extension__({                                                                                   \
    std::int32_t result;                                                                            \
    if (PLATFORM_UNLIKELY(op(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), &result))) \
      CONRT_STOP_(::conrt::detail::stop(215));                                                      \
    result;                                                                                         \
  })

// Marks a procedure of a checked program: it stays a routine of its own (never
// inlined, cloned or split), so a stop inside it shows its frame in the
// back-trace, and each call of it stays its own call (clang would otherwise
// fold two calls with the same arguments into one), so each back-trace line
// names the call it returns to. Its own last calls stay calls, not jumps, so
// their frames show too, whatever options the program is compiled with.
// (GCC keeps calls apart under the target's options.)
#if PLATFORM_CLANG
#define CONRT_PROCEDURE [[gnu::noinline, clang::nomerge, clang::disable_tail_calls]]
#else
#define CONRT_PROCEDURE [[gnu::noipa, gnu::optimize("no-optimize-sibling-calls")]]
#endif

// The buffers, the stream records and the inline paths of the operations.
#include "conrt_inline.hpp"
