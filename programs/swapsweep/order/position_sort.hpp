// The records' indices sorted by position, ties in input order, with the
// starts of the runs of equal positions marked.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "order/run_starts.hpp"

namespace swapsweep {

// Sorts the record indices by position, ties in input order, and marks in
// `starts` where each run of equal positions begins. At most 2^32 - 1
// records. The sort works on each position's distance from the smallest.
// When the distances are few (fewer than the records, or one digit's worth)
// one counting pass with a bucket per distance does it, and the nonempty
// buckets are the runs. Otherwise a least significant digit first radix sort
// with only as many digits as the largest distance needs: every digit's
// counts come from one sequential pass over the records, and the passes then
// move only the indices.
template <typename Position>
void sort_by_position(std::span<const Position> position, std::vector<std::uint32_t>& order, RunStarts& starts) {
  const std::size_t count = position.size();
  assert(count <= UINT32_MAX);
  order.resize(count);
  clear_starts(starts, count);
  if (count == 0) return;
  const auto [smallest, largest] = std::minmax_element(position.begin(), position.end());
  const auto distance = [&, smallest = *smallest](std::uint32_t i) {
    return static_cast<std::uint64_t>(position[i]) - static_cast<std::uint64_t>(smallest);
  };
  const std::uint64_t widest = static_cast<std::uint64_t>(*largest) - static_cast<std::uint64_t>(*smallest);

  constexpr int digit_bits = 11, most_digits = (64 + digit_bits - 1) / digit_bits;
  constexpr std::uint64_t digit_mask = (std::uint64_t{1} << digit_bits) - 1;
  if (widest < std::max<std::uint64_t>(count, digit_mask + 1)) {
    std::vector<std::uint32_t> start(widest + 2);  // start[d]: the first place of distance d
    for (std::uint32_t i = 0; i < count; ++i) ++start[distance(i) + 1];
    for (std::size_t d = 0; d <= widest; ++d) {
      if (start[d + 1] > 0) mark_start(starts, start[d]);
      start[d + 1] += start[d];
    }
    for (std::uint32_t i = 0; i < count; ++i) order[start[distance(i)]++] = i;
    return;
  }

  int digits = 0;
  while (digits < most_digits && (widest >> (digits * digit_bits)) != 0) ++digits;
  std::vector<std::array<std::uint32_t, digit_mask + 1>> start(digits);
  for (std::uint32_t i = 0; i < count; ++i)
    for (int digit = 0; digit < digits; ++digit) ++start[digit][(distance(i) >> (digit * digit_bits)) & digit_mask];

  // The first pass goes through the records in input order, each later one
  // through the order the pass before left.
  std::vector<std::uint32_t> spare(count);
  for (int digit = 0; digit < digits; ++digit) {
    const auto bucket_of = [&, shift = digit * digit_bits](std::uint32_t i) { return (distance(i) >> shift) & digit_mask; };
    std::uint32_t sum = 0;
    for (std::uint32_t& bucket : start[digit]) sum += std::exchange(bucket, sum);
    if (digit == 0) {
      for (std::uint32_t i = 0; i < count; ++i) order[start[0][bucket_of(i)]++] = i;
    } else {
      for (const std::uint32_t i : order) spare[start[digit][bucket_of(i)]++] = i;
      order.swap(spare);
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (i == 0 || position[order[i]] != position[order[i - 1]]) mark_start(starts, i);
}

}  // namespace swapsweep
