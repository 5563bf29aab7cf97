// SPDX-License-Identifier: 0BSD
// Decimal digits eight bytes at a time: the count of digits that open eight
// bytes and their value, without a loop over the bytes. Shared by conrt's
// token reading and the plain programs' reader.
//
// A word holds eight bytes of text with the first byte in its lowest eight
// bits, whatever the machine's byte order: load() puts them there, so the
// arithmetic below is the same on every machine.
#pragma once

#include <cstdint>
#include <cstring>

#include "word_bits.hpp"

namespace digit_words {

// The eight bytes at `bytes`, the first in the lowest bits.
inline std::uint64_t load(const void* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return platform::first_byte_lowest(word);
}

// The top bit of each byte of `word` that is not a decimal digit. A byte is
// a digit when it differs from '0' by less than 10: with its top bit set
// aside first, adding 0x76 sets that bit exactly in the bytes 10 and up, and
// no byte carries into the next, so every byte is judged on its own.
inline std::uint64_t non_digits(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101, tops = ones * 0x80;
  const std::uint64_t offset = word ^ (ones * '0');
  return (((offset & ~tops) + ones * 0x76) | offset) & tops;
}

// The number of decimal digits that open the eight bytes of `word` (0..8).
PLATFORM_ALWAYS_INLINE int leading_digits(std::uint64_t word) {
  const std::uint64_t others = non_digits(word);
  return others == 0 ? 8 : platform::trailing_zeros(others) / 8;
}

// The value of the first `count` (1..8) bytes of `word`, all decimal digits.
// The digits' values are moved to the top, so that the bytes below them read
// as leading zeros (the bytes beyond them, shifted out, do not matter: a
// digit byte lends nothing to the bytes above it). Then pairs, quads and the
// eight combined by three multiplications.
PLATFORM_ALWAYS_INLINE std::uint32_t value_of_digits(std::uint64_t word, int count) {
  std::uint64_t chunk = (word - 0x3030303030303030) << (64 - 8 * count);
  chunk = chunk * 10 + (chunk >> 8);
  constexpr std::uint64_t mask = 0x000000FF000000FF, mul1 = 100 + (1000000ULL << 32), mul2 = 1 + (10000ULL << 32);
  return static_cast<std::uint32_t>(((chunk & mask) * mul1 + ((chunk >> 16) & mask) * mul2) >> 32);
}

}  // namespace digit_words
