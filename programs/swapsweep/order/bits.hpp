// SPDX-License-Identifier: 0BSD
// Bit counting and selection within one 64-bit word.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace swapsweep {

// The number of 1 bits, without relying on a population count instruction
// (std::popcount becomes a library call when the target may lack one).
inline std::uint32_t ones(std::uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555;
  w = (w & 0x3333333333333333) + ((w >> 2) & 0x3333333333333333);
  w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<std::uint32_t>((w * 0x0101010101010101) >> 56);
}

// select_in_byte[b][r]: the place of the r-th 1 bit (from 0) of the byte b.
inline constexpr auto select_in_byte = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int place = 0, r = 0; place < 8; ++place)
      if ((b >> place) & 1) table[b][r++] = static_cast<std::uint8_t>(place);
  return table;
}();

// The place of the rank-th 1 bit (from 0) of w, which has more than rank.
// Branch-free: the bytes' running counts are compared with rank all at once.
inline std::uint32_t select_bit(std::uint64_t w, std::uint32_t rank) {
  assert(rank < ones(w));
  std::uint64_t s = w - ((w >> 1) & 0x5555555555555555);
  s = (s & 0x3333333333333333) + ((s >> 2) & 0x3333333333333333);
  s = (s + (s >> 4)) & 0x0f0f0f0f0f0f0f0f;
  const std::uint64_t through = s * 0x0101010101010101;  // byte i: the 1s in bytes 0..i
  constexpr std::uint64_t high = 0x8080808080808080, each = 0x0101010101010101;
  const std::uint64_t passed = ((rank * each | high) - through) & high;  // bytes holding at most rank 1s so far
  const std::uint32_t byte = static_cast<std::uint32_t>(((passed >> 7) * each) >> 56);
  const std::uint32_t before = static_cast<std::uint32_t>(((through << 8) >> (8 * byte)) & 0xff);
  return 8 * byte + select_in_byte[(w >> (8 * byte)) & 0xff][rank - before];
}

}  // namespace swapsweep
