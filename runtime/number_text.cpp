// SPDX-License-Identifier: 0BSD
#include "number_text.hpp"

#include "number_bytes.hpp"

namespace conrt::detail {

namespace {

// The base a prefix at `token[*at]` names; `*at` moves past the prefix.
unsigned base_at(const std::uint8_t* token, int length, int* at) {
  if (*at == length) return 10;
  switch (token[*at]) {
    case '$': *at += 1; return 16;
    case '%': *at += 1; return 2;
    case '&': *at += 1; return 8;
    case '0':
      if (*at + 1 < length && (token[*at + 1] == 'x' || token[*at + 1] == 'X')) {
        *at += 2;
        return 16;
      }
      return 10;
    default: return 10;
  }
}

// Eight digits of any base fit 32 bits (16^8 = 2^32): they need no limit
// test. Past them a magnitude beyond every limit stops the conversion, so it
// never grows past 36 bits.
constexpr int digits_that_fit = 8;
constexpr std::uint64_t beyond_every_limit = 0xFFFFFFFFu;

}  // namespace

bool parse_int(const std::uint8_t* token, int length, std::int32_t* value) {
  const Sign sign = sign_of(token[0]);
  int at = sign.length;
  const unsigned base = base_at(token, length, &at);
  if (at == length) return false;
  std::uint64_t magnitude = 0;
  const int fast_end = length - at > digits_that_fit ? at + digits_that_fit : length;
  for (; at < fast_end; ++at) {
    const unsigned digit = number_bytes::digit_values[token[at]];
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
  }
  for (; at < length; ++at) {
    const unsigned digit = number_bytes::digit_values[token[at]];
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > beyond_every_limit) return false;
  }
  return signed_value(magnitude, sign.negative, base, value);
}

}  // namespace conrt::detail
