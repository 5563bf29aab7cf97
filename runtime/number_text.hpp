// conrt's number text: integer tokens to values and values to decimal text.
// Pure functions on bytes in memory; the streams feed them and take their
// results.
#pragma once

#include <cstdint>

namespace conrt::detail {

// Converts a whole token of `length` bytes (1..255): an optional "+" or "-",
// an optional base prefix ("$" or "0x"/"0X" hexadecimal, "%" binary, "&"
// octal), then one or more digits of the base. Decimal values lie within
// -2147483648..2147483647; the other bases give a 32-bit pattern, negated
// modulo 2^32 after "-". Returns false (and leaves `*value`) when the token
// does not match or its magnitude is too large.
inline bool parse_int(const std::uint8_t* token, int length, std::int32_t* value);

// The general conversion, for every form; parse_int tries a short plain
// decimal token first and leaves the rest to it.
bool parse_int_any_base(const std::uint8_t* token, int length, std::int32_t* value);

// Longest decimal text of a 32-bit value: "-2147483648".
constexpr int decimal_limit = 11;

// The number of characters of `value` in decimal, its sign included.
inline int decimal_length(std::int32_t value);

// Writes `value` in decimal (a "-" when negative, no leading zeros) so that it
// ends just before `end`; returns where the text starts. The text is
// decimal_length(value) bytes long.
inline char* format_decimal(std::int32_t value, char* end);

// ---- Definitions of the inline functions ----

inline bool parse_int(const std::uint8_t* token, int length, std::int32_t* value) {
  // Nearly every token is a plain decimal one of at most ten digits, whose
  // magnitude fits 64 bits whatever the digits: no limit test inside the loop.
  const bool negative = token[0] == '-';
  const int at = negative || token[0] == '+';
  if (length - at > 10 || length == at) return parse_int_any_base(token, length, value);
  std::uint64_t magnitude = 0;
  for (int i = at; i < length; ++i) {
    const unsigned digit = static_cast<unsigned>(token[i]) - '0';
    if (digit > 9) return parse_int_any_base(token, length, value);
    magnitude = magnitude * 10 + digit;
  }
  if (magnitude > 2147483647u + static_cast<std::uint64_t>(negative)) return false;
  const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  *value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

inline std::uint32_t magnitude_of(std::int32_t value) {
  return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

// No division: the bit length gives the digit count or one less (1233 / 4096
// is just below log10 2), and one comparison settles which.
inline int decimal_length(std::int32_t value) {
  static constexpr std::uint32_t powers[] = {0,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};
  const std::uint32_t magnitude = magnitude_of(value);
  const int bits = 32 - __builtin_clz(magnitude | 1);
  const int lower = (bits * 1233) >> 12;
  return lower + (magnitude >= powers[lower]) + (value < 0);
}

// Two digits at a time, right to left.
inline char* format_decimal(std::int32_t value, char* end) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::uint32_t magnitude = magnitude_of(value);
  char* start = end;
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100 * 2;
    magnitude /= 100;
    *--start = pairs[pair + 1];
    *--start = pairs[pair];
  }
  if (magnitude >= 10) {
    *--start = pairs[magnitude * 2 + 1];
    *--start = pairs[magnitude * 2];
  } else {
    *--start = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--start = '-';
  return start;
}

}  // namespace conrt::detail
