// conrt's number text: integer tokens to values and values to decimal text.
// Pure functions on bytes in memory; the streams feed them and take their
// results.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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

// Eight bytes at a time (on a little-endian machine, the first byte in the
// lowest bits): the fast path of reading a token works on words, not bytes.
constexpr bool words_in_order = std::endian::native == std::endian::little;

// The number of decimal digits that open the eight bytes of `word` (0..8).
inline int leading_digits(std::uint64_t word);

// The value of the first `count` (1..8) bytes of `word`, all decimal digits.
inline std::uint32_t value_of_digits(std::uint64_t word, int count);

// A run of plain decimal digits at `text`, which must have 16 bytes to read:
// returns how many digits open it (0..16) and, when that is 1..10, their
// value in `*magnitude` (a ten-digit value exceeds 32 bits but fits 64).
inline int decimal_digits(const std::uint8_t* text, std::uint64_t* magnitude);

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

inline int leading_digits(std::uint64_t word) {
  // A byte is a digit when it differs from '0' by less than 10. With the top
  // bit set aside first, adding 0x76 sets it exactly in the bytes 10 and up,
  // and no byte carries into the next.
  constexpr std::uint64_t ones = 0x0101010101010101, tops = ones * 0x80;
  const std::uint64_t offset = word ^ (ones * '0');
  const std::uint64_t nondigit = (((offset & ~tops) + ones * 0x76) | offset) & tops;
  return nondigit == 0 ? 8 : std::countr_zero(nondigit) / 8;
}

inline std::uint32_t value_of_digits(std::uint64_t word, int count) {
  // The digits' values, moved to the top so that the bytes below them read
  // as leading zeros (the bytes beyond them, shifted out, do not matter: a
  // digit byte lends nothing to the bytes above it). Then pairs, quads and
  // the eight combined by three multiplications.
  std::uint64_t chunk = (word - 0x3030303030303030) << (64 - 8 * count);
  chunk = chunk * 10 + (chunk >> 8);
  constexpr std::uint64_t mask = 0x000000FF000000FF, mul1 = 100 + (1000000ULL << 32), mul2 = 1 + (10000ULL << 32);
  return static_cast<std::uint32_t>(((chunk & mask) * mul1 + ((chunk >> 16) & mask) * mul2) >> 32);
}

inline int decimal_digits(const std::uint8_t* text, std::uint64_t* magnitude) {
  std::uint64_t first, second;
  std::memcpy(&first, text, 8);
  const int count = leading_digits(first);
  if (count < 8) {
    if (count != 0) *magnitude = value_of_digits(first, count);
    return count;
  }
  std::memcpy(&second, text + 8, 8);
  const int more = leading_digits(second);
  if (more <= 2) {
    // Nine digits or ten are a coin toss on random values: the last one or
    // two are added in without a jump.
    static constexpr std::uint32_t scale[] = {1, 10, 100};
    const std::uint32_t ninth = static_cast<std::uint32_t>(text[8]) - '0', tenth = static_cast<std::uint32_t>(text[9]) - '0';
    const std::uint32_t tail = more == 0 ? 0 : more == 1 ? ninth : ninth * 10 + tenth;
    *magnitude = static_cast<std::uint64_t>(value_of_digits(first, 8)) * scale[more] + tail;
  }
  return 8 + more;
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
