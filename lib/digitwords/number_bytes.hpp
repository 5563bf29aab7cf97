// SPDX-License-Identifier: 0BSD
// The bytes of number text, one byte at a time: which of them are white space
// as the C locale classes it, and each byte's digit value. Shared by conrt's
// token conversion, the plain programs' reader and sortdown's scanner.
#pragma once

#include <array>
#include <cstdint>

namespace number_bytes {

// White space as the C locale classes it: blank, \t \n \v \f \r (9 to 13).
constexpr bool is_space(unsigned char byte) { return byte == ' ' || static_cast<unsigned char>(byte - '\t') < 5; }

// The digit value of a byte that is no digit: above every base.
constexpr std::uint8_t no_digit = 255;

// Every byte's digit value in the bases up to 16 (0-9, then a-f or A-F for
// 10 to 15), no_digit for every other byte.
inline constexpr std::array<std::uint8_t, 256> digit_values = [] {
  std::array<std::uint8_t, 256> values{};
  for (auto& value : values) value = no_digit;
  for (int c = 0; c < 10; ++c) values['0' + c] = static_cast<std::uint8_t>(c);
  for (int c = 0; c < 6; ++c) values['a' + c] = values['A' + c] = static_cast<std::uint8_t>(10 + c);
  return values;
}();

}  // namespace number_bytes
