// Remainders of 32-bit values by multiplication with a precomputed
// reciprocal, for divisors that change too often for a branchy or dividing
// remainder to pay.
#pragma once

#include <cassert>
#include <cstdint>

namespace swapsweep {

// 2^64 / d rounded up, for d from 1 (where it wraps to 0, and every
// remainder by 1 comes out 0).
inline std::uint64_t reciprocal_of(std::uint64_t d) {
  assert(d >= 1);
  return ~std::uint64_t{0} / d + 1;
}

// a % d by two multiplications, from r = reciprocal_of(d): the low 64 bits
// of r * a are the fraction a / d scaled by 2^64, and that fraction times d,
// scaled back, is the remainder.
inline std::uint32_t remainder_by_reciprocal(std::uint32_t a, std::uint32_t d, std::uint64_t r) {
  assert(d >= 1 && r == reciprocal_of(d));
  return static_cast<std::uint32_t>((static_cast<unsigned __int128>(r * a) * d) >> 64);
}

}  // namespace swapsweep
