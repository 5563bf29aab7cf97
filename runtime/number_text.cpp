#include "number_text.hpp"

#include <array>

namespace conrt::detail {

namespace {

// Every byte's digit value; a byte that is no digit maps to a value no base
// accepts.
constexpr std::uint8_t no_digit = 255;
constexpr auto digit_values = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(no_digit);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  return values;
}();

}  // namespace

bool parse_int_any_base(const std::uint8_t* token, int length, std::int32_t* value) {
  int at = 0;
  const bool negative = token[0] == '-';
  if (token[0] == '+' || token[0] == '-') ++at;
  unsigned base = 10;
  if (at < length) {
    switch (token[at]) {
      case '$': base = 16, at += 1; break;
      case '%': base = 2, at += 1; break;
      case '&': base = 8, at += 1; break;
      case '0':
        if (at + 1 < length && (token[at + 1] == 'x' || token[at + 1] == 'X')) base = 16, at += 2;
        break;
    }
  }
  if (at == length) return false;
  const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
  std::uint64_t magnitude = 0;
  for (; at < length; ++at) {
    const unsigned digit = digit_values[token[at]];
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  *value = static_cast<std::int32_t>(bits);
  return true;
}

}  // namespace conrt::detail
