// SPDX-License-Identifier: 0BSD
// conrt's number text: integer tokens to values and values to decimal text.
// Pure functions on bytes in memory; the streams feed them and take their
// results.
#pragma once

#include <cstdint>

#include "digit_words.hpp"
#include "word_bits.hpp"

namespace conrt::detail {

// ---- Tokens to values ----
// A token is an optional "+" or "-", an optional base prefix ("$" or
// "0x"/"0X" hexadecimal, "%" binary, "&" octal), then one or more digits of
// the base, nothing else. A decimal value lies within
// -2147483648..2147483647; the other bases give a 32-bit pattern, negated
// modulo 2^32 after "-".

// Converts a whole token of `length` bytes (1..255). Returns false (and
// leaves `*value`) when the token does not match or its magnitude is too
// large. Every read of a token ends here, but for the plain decimal token
// that the inline read takes through the pieces below.
bool parse_int(const std::uint8_t* token, int length, std::int32_t* value);

// The sign that opens a token: whether it is "-", and how many bytes it
// takes (0 or 1).
struct Sign {
  bool negative;
  int length;
};
constexpr Sign sign_of(std::uint8_t first) { return {first == '-', first == '-' || first == '+'}; }

// The value of a token with the magnitude `magnitude` in `base`: false when
// the magnitude exceeds the base's limit (2147483647 in decimal, 2147483648
// after "-"; 32 bits in the other bases).
constexpr bool signed_value(std::uint64_t magnitude, bool negative, unsigned base, std::int32_t* value) {
  const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : 2147483647u + static_cast<std::uint64_t>(negative);
  if (magnitude > limit) return false;
  const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  *value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

// A run of plain decimal digits at `text`, which must have 16 bytes to read:
// returns how many digits open it (0..16) and, when that is 1..10, their
// value in `*magnitude` (a ten-digit value exceeds 32 bits but fits 64).
PLATFORM_ALWAYS_INLINE int decimal_digits(const std::uint8_t* text, std::uint64_t* magnitude);

// ---- Values to decimal text ----

// Longest decimal text of a 32-bit value: "-2147483648".
constexpr int decimal_limit = 11;

// The number of characters of `value` in decimal, its sign included.
inline int decimal_length(std::int32_t value);

// Writes `value` in decimal (a "-" when negative, no leading zeros) so that it
// ends just before `end`; returns where the text starts. The text is
// decimal_length(value) bytes long.
inline char* format_decimal(std::int32_t value, char* end);
// The same into bytes of any type (the output buffer's own).
template <class Byte>
Byte* format_decimal_into(std::int32_t value, Byte* end);

// ---- Definitions of the inline functions ----

PLATFORM_ALWAYS_INLINE int decimal_digits(const std::uint8_t* text, std::uint64_t* magnitude) {
  const std::uint64_t first = digit_words::load(text);
  const int count = digit_words::leading_digits(first);
  if (count < 8) {
    if (count != 0) *magnitude = digit_words::value_of_digits(first, count);
    return count;
  }
  const int more = digit_words::leading_digits(digit_words::load(text + 8));
  if (more <= 2) {
    // Nine digits or ten are a coin toss on random values: the last one or
    // two are added in without a jump.
    static constexpr std::uint32_t scale[] = {1, 10, 100};
    const std::uint32_t ninth = static_cast<std::uint32_t>(text[8]) - '0',
                        tenth = static_cast<std::uint32_t>(text[9]) - '0';
    const std::uint32_t tail = more == 0 ? 0 : more == 1 ? ninth : ninth * 10 + tenth;
    *magnitude = static_cast<std::uint64_t>(digit_words::value_of_digits(first, 8)) * scale[more] + tail;
  }
  return 8 + more;
}

inline std::uint32_t magnitude_of(std::int32_t value) {
  return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

// No division: the bit length gives the digit count or one less (1233 / 4096
// is just below log10 2), and one comparison settles which.
inline int decimal_length(std::int32_t value) {
  static constexpr std::uint32_t powers[] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const std::uint32_t magnitude = magnitude_of(value);
  const int bits = platform::bit_width(magnitude | 1);
  const int lower = (bits * 1233) >> 12;
  return lower + (magnitude >= powers[lower]) + (value < 0);
}

// Two digits at a time, right to left.
template <class Byte>
Byte* format_decimal_into(std::int32_t value, Byte* end) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::uint32_t magnitude = magnitude_of(value);
  Byte* start = end;
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100 * 2;
    magnitude /= 100;
    *--start = static_cast<Byte>(pairs[pair + 1]);
    *--start = static_cast<Byte>(pairs[pair]);
  }
  if (magnitude >= 10) {
    *--start = static_cast<Byte>(pairs[magnitude * 2 + 1]);
    *--start = static_cast<Byte>(pairs[magnitude * 2]);
  } else {
    *--start = static_cast<Byte>('0' + magnitude);
  }
  if (value < 0) *--start = static_cast<Byte>('-');
  return start;
}

inline char* format_decimal(std::int32_t value, char* end) { return format_decimal_into(value, end); }

}  // namespace conrt::detail
