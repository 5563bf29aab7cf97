// SPDX-License-Identifier: 0BSD
// conrt's number text written out step by step, without any shortcut: the
// shared reference of the runtime's text tests and its fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace oracles {

// The token syntax step by step: sign, prefix, digits of the base, then the
// magnitude against the limit of the base, counted without any shortcut.
inline std::optional<std::int32_t> literal_parse(const std::string& token) {
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';
  unsigned base = 10;
  if (at < token.size() && token[at] == '$') {
    base = 16, at += 1;
  } else if (at < token.size() && token[at] == '%') {
    base = 2, at += 1;
  } else if (at < token.size() && token[at] == '&') {
    base = 8, at += 1;
  } else if (at + 1 < token.size() && token[at] == '0' && (token[at + 1] == 'x' || token[at + 1] == 'X')) {
    base = 16, at += 2;
  }
  if (at == token.size()) return std::nullopt;
  const std::string lower_digits = "0123456789abcdef", upper_digits = "0123456789ABCDEF";
  std::uint64_t magnitude = 0;  // held at 2^40 at most: a digit more cannot overflow it
  for (; at < token.size(); ++at) {
    std::size_t digit = lower_digits.find(token[at]);
    if (digit == std::string::npos) digit = upper_digits.find(token[at]);
    if (digit == std::string::npos || digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > (std::uint64_t{1} << 40)) magnitude = std::uint64_t{1} << 40;
  }
  const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
  if (magnitude > limit) return std::nullopt;
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

// Decimal text one digit at a time, least significant first, on a 64-bit
// magnitude so that the most negative value needs no care.
inline std::string literal_decimal(std::int32_t value) {
  std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  std::string reversed;
  do {
    reversed += static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) reversed += '-';
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace oracles
