// SPDX-License-Identifier: 0BSD
// conrt's inside, for the header alone: the stream records and their
// buffers, what the inline paths and the checks' macros call, and the usual
// cases of the operations, taken inline in the caller's code. Included by
// conrt.hpp, which declares the operations; nothing else includes it.
#pragma once

#include <cstdint>

#include "config.hpp"
#include "number_text.hpp"

namespace conrt {

namespace detail {
extern std::uint16_t pending;  // the pending I/O error, 0 when none

constexpr int buffer_size = 256;
constexpr int token_limit = 255;
constexpr std::uint8_t end_marker = 26;  // Ctrl-Z: the end of the input, never consumed
constexpr std::uint8_t last_blank = 32;  // bytes 0..32 other than the marker are blanks

// A byte of a stream's buffer: an enumeration, so that it may alias nothing
// but itself (unlike char, unsigned char and std::byte, which may alias
// every object).
enum class BufferByte : std::uint8_t {};

struct Stream {
  int handle;
  bool console;  // output only: written out at every statement end
  int position;  // next byte in `buffer`
  int end;       // input only: number of valid bytes
  // Bytes of a type of their own, not a character type: a store into the
  // output buffer then cannot change, as far as the compiler knows, any of
  // the program's variables or the stream's position, so they stay in
  // registers across a write.
  BufferByte buffer[buffer_size];
};

// The buffer's bytes as they are read.
inline const std::uint8_t* bytes_of(const Stream& stream) {
  return reinterpret_cast<const std::uint8_t*>(stream.buffer);
}

extern Stream input;
extern Stream output;

// The operations in full, for every case; the inline ones below take the
// usual case themselves and leave the rest to these.
void read_int_in_full(std::int32_t& destination);
void write_int_in_full(std::int32_t value, std::int32_t width);
void write_char_in_full(char byte, std::int32_t width);
void write_out_console();  // writes standard output out (it is a terminal)
// A token that does not convert: 0 stored, error 106 pending.
inline void refuse_token(std::int32_t& destination) {
  destination = 0;
  pending = 106;
}
// Stop with `number`, error place = the return address. Deliberately not
// declared noreturn: the caller's code follows the call with a trap, so the
// return address stays inside the caller and names the check's own line. The
// compiler must not find out on its own that they never return either (it
// can, where their bodies are in the same translation unit, as in a one-file
// build): it would then drop the trap and merge alike checks into one call.
// Nor are they marked cold: GCC would move each check's call into a part of
// the caller of its own ("main.cold"), whose frame the stack walk would not
// know as main's (the checks' branches are marked unlikely all the same).
#if PLATFORM_CLANG
#define CONRT_STOP_FUNCTION_ [[gnu::noinline, clang::optnone]]
#else
#define CONRT_STOP_FUNCTION_ [[gnu::noipa]]
#endif
CONRT_STOP_FUNCTION_ void stop(std::uint16_t number);
CONRT_STOP_FUNCTION_ void stop_pending();
constexpr bool outside(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
  return value < lowest || value > highest;
}
}  // namespace detail

// ---- The usual cases inline ----
// A read or write in a checked program's loop is mostly the same case: a
// short plain decimal token well inside the input buffer, a number or a byte
// that fits the output buffer. These are taken here, in the caller's code;
// every other case (a token near the end of the buffer or of another form, a
// refill, a write-out, a width, a pending error) goes to the full operation.
// The inline read takes a token's sign, limit and negation from the same
// pieces as the full conversion (number_text.hpp), so both refuse alike.

PLATFORM_ALWAYS_INLINE void read_int(std::int32_t& destination) {
  using namespace detail;
  if (pending == 0) {
    const std::uint8_t* const buffer = bytes_of(input);
    const std::uint8_t* at = buffer + input.position;
    const std::uint8_t* const end = buffer + input.end;
    while (at < end && *at <= last_blank && *at != end_marker) ++at;
    input.position = static_cast<int>(at - buffer);
    // One digit alone, or after a minus (the cells of a grid, small
    // coordinates), needs none of the word work. Both forms are looked at
    // and one is chosen by arithmetic, so that tokens with and without a
    // minus, mixed at random, take the same way through here.
    if (end - at >= 3) {
      const bool minus = *at == '-';
      const unsigned plain = static_cast<unsigned>(at[0]) - '0', signed_digit = static_cast<unsigned>(at[1]) - '0';
      const unsigned first = minus ? signed_digit : plain;
      const std::uint8_t after = minus ? at[2] : at[1];
      if (first <= 9 && after <= last_blank) {
        input.position = static_cast<int>(at + 1 + minus - buffer);
        destination = static_cast<std::int32_t>(minus ? 0u - first : first);
        return;
      }
    }
    // A sign and 16 bytes to look at: a token of up to ten digits and the
    // byte that ends it all lie inside the buffer.
    if (end - at >= 17) {
      const Sign sign = sign_of(*at);
      const std::uint8_t* const digits = at + sign.length;
      std::uint64_t magnitude = 0;
      const int count = decimal_digits(digits, &magnitude);
      if (count != 0 && count <= 10 && digits[count] <= last_blank) {
        input.position = static_cast<int>(digits + count - buffer);
        if (!signed_value(magnitude, sign.negative, 10, &destination)) refuse_token(destination);
        return;
      }
    }
  }
  read_int_in_full(destination);
}

PLATFORM_ALWAYS_INLINE void write_int(std::int32_t value, std::int32_t width) {
  using namespace detail;
  // One digit (the zeros of a grid) is one byte, as a write_char.
  if (static_cast<std::uint32_t>(value) <= 9 && pending == 0 && width <= 1 && output.position < buffer_size) {
    output.buffer[output.position++] = static_cast<BufferByte>('0' + value);
    return;
  }
  const int length = decimal_length(value);
  if (pending == 0 && width <= length && output.position <= buffer_size - length) {
    output.position += length;
    format_decimal_into(value, output.buffer + output.position);
    return;
  }
  write_int_in_full(value, width);
}

PLATFORM_ALWAYS_INLINE void write_char(char byte, std::int32_t width) {
  using namespace detail;
  if (pending == 0 && width <= 1 && output.position < buffer_size) {
    output.buffer[output.position++] = static_cast<BufferByte>(byte);
    return;
  }
  write_char_in_full(byte, width);
}

inline void write_end() {
  if (::conrt::detail::output.console) ::conrt::detail::write_out_console();
}

}  // namespace conrt
