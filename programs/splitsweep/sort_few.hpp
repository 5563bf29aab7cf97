// SPDX-License-Identifier: 0BSD
// splitsweep's sort of a few values: up to eight values put in ascending
// order by a fixed network of compare-exchanges, without a jump that depends
// on the values. The bottom of the merge sort (ranges of a handful of
// elements) is most of its calls; this takes such a range in one go.
#pragma once

#include <cstdint>
#include <limits>

namespace splitsweep {

constexpr std::uint32_t few_most = 8;

namespace detail {

// Puts the smaller of a and b in a, the larger in b.
inline void order_pair(std::int32_t& a, std::int32_t& b) {
  const std::int32_t low = b < a ? b : a, high = b < a ? a : b;
  a = low;
  b = high;
}

}  // namespace detail

// Sorts values[0..count-1] ascending; count is 0..few_most. The values are
// taken into eight registers, the places beyond count filled with the largest
// value (they stay at the end, and equal values are alike), and sorted by the
// 19 compare-exchanges of the best network for eight.
inline void sort_few(std::int32_t* values, std::uint32_t count) {
  using detail::order_pair;
  constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
  std::int32_t v[few_most];
  for (std::uint32_t i = 0; i < few_most; ++i) v[i] = i < count ? values[i] : largest;
  order_pair(v[0], v[2]), order_pair(v[1], v[3]), order_pair(v[4], v[6]), order_pair(v[5], v[7]);
  order_pair(v[0], v[4]), order_pair(v[1], v[5]), order_pair(v[2], v[6]), order_pair(v[3], v[7]);
  order_pair(v[0], v[1]), order_pair(v[2], v[3]), order_pair(v[4], v[5]), order_pair(v[6], v[7]);
  order_pair(v[2], v[4]), order_pair(v[3], v[5]);
  order_pair(v[1], v[4]), order_pair(v[3], v[6]);
  order_pair(v[1], v[2]), order_pair(v[3], v[4]), order_pair(v[5], v[6]);
  for (std::uint32_t i = 0; i < count; ++i) values[i] = v[i];
}

}  // namespace splitsweep
