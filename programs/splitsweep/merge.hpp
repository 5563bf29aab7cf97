// SPDX-License-Identifier: 0BSD
// splitsweep's merge of two ascending runs into a buffer, without a jump that
// depends on the values (on unsorted data each choice would be a coin toss
// for the processor).
//
// A merge step waits on the one before it: its two loads need the positions
// the last choice left. The work is therefore cut into independent chains
// that the processor runs side by side: one from the front, placing the
// smallest elements, and one from the back, placing the largest. A long merge
// is first split at the middle of its output (the place where the first half
// of the output takes i elements of the left run and the rest from the
// right, found by a binary search), and each half is merged from both ends:
// four chains. As long as a chain has made no more steps than the shorter of
// its two runs holds, no step can find a run exhausted, so those steps test
// nothing; what is left between the two ends of a half is merged with the
// tests.
//
// The result is the ascending order of the elements; equal values are equal
// integers, so which of two equal elements goes first does not show.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "config.hpp"

namespace splitsweep {

// take(c) is all ones when c holds, else 0; select(take(c), a, b) is a when c
// holds, else b: a choice made by arithmetic rather than by a jump.
constexpr std::uint32_t take(bool c) { return 0u - static_cast<std::uint32_t>(c); }
constexpr std::int32_t select(std::uint32_t pick, std::int32_t a, std::int32_t b) {
  const std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  return static_cast<std::int32_t>(ub ^ ((ua ^ ub) & pick));
}

// The smaller and the larger of two values, without a jump.
constexpr std::int32_t lower(std::int32_t a, std::int32_t b) { return select(take(b < a), b, a); }
constexpr std::int32_t upper(std::int32_t a, std::int32_t b) { return select(take(b < a), a, b); }

namespace detail {

// One end of a merge of left[..] and right[..] into out[..]: the positions of
// the next element of each run. The output position follows from them: from
// the front, every element before left[l] and right[r] is placed, so the
// next goes to out[l + r]; from the back, the elements after them are, so
// the next goes to out[l + r + 1]. Positions are unsigned and wrap: a back
// end may step to one before a run's first element (position "-1"), which is
// never read.
struct End {
  std::size_t left, right;
};

// A step from the front: the smaller head; on equal values the right one.
PLATFORM_ALWAYS_INLINE void front_step(const std::int32_t* left, const std::int32_t* right, std::int32_t* out,
                                       End& end) {
  const std::int32_t l = left[end.left], r = right[end.right];
  const bool take_left = l < r;
  out[end.left + end.right] = select(take(take_left), l, r);
  end.left += take_left;
  end.right += !take_left;
}

// A step from the back: the larger tail; on equal values the left one.
PLATFORM_ALWAYS_INLINE void back_step(const std::int32_t* left, const std::int32_t* right, std::int32_t* out,
                                      End& end) {
  const std::int32_t l = left[end.left], r = right[end.right];
  const bool take_left = !(l < r);
  out[end.left + end.right + 1] = select(take(take_left), l, r);
  end.left -= take_left;
  end.right -= !take_left;
}

// What lies between a front end and a back end, left[front.left..back.left]
// and right[front.right..back.right], merged with the tests.
inline void merge_between(const std::int32_t* left, const std::int32_t* right, std::int32_t* out, End front, End back) {
  std::size_t l = front.left, r = front.right;
  const std::size_t left_end = back.left + 1, right_end = back.right + 1;
  while (l != left_end && r != right_end) {
    const std::int32_t a = left[l], b = right[r];
    const bool take_left = a < b;
    out[l + r] = select(take(take_left), a, b);
    l += take_left;
    r += !take_left;
  }
  for (; l != left_end; ++l) out[l + r] = left[l];
  for (; r != right_end; ++r) out[l + r] = right[r];
}

// How many of the first k elements of the merge of left[0..a) and
// right[0..b) come from the left run.
inline std::size_t left_share(const std::int32_t* left, std::size_t a, const std::int32_t* right, std::size_t b,
                              std::size_t k) {
  std::size_t low = k > b ? k - b : 0, high = std::min(a, k);
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (left[middle] < right[k - middle - 1]) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace detail

// Below this many elements a merge is not split: two chains.
constexpr std::size_t split_least = 64;

// Merges the ascending runs left[0..a) and right[0..b) into out[0..a+b),
// ascending. `out` must not overlap the runs.
inline void merge_into(const std::int32_t* left, std::size_t a, const std::int32_t* right, std::size_t b,
                       std::int32_t* out) {
  using detail::End;
  const std::size_t n = a + b;
  if (n < split_least) {
    End front{0, 0}, back{a - 1, b - 1};
    for (std::size_t steps = std::min(a, b); steps != 0; --steps) {
      detail::front_step(left, right, out, front);
      detail::back_step(left, right, out, back);
    }
    detail::merge_between(left, right, out, front, back);
    return;
  }
  // The first half of the output, out[0..k): left[0..i) with right[0..j);
  // the second half: left[i..a) with right[j..b).
  const std::size_t k = n / 2, i = detail::left_share(left, a, right, b, k), j = k - i;
  End front1{0, 0}, back1{i - 1, j - 1}, front2{i, j}, back2{a - 1, b - 1};
  const std::size_t steps1 = std::min(i, j), steps2 = std::min(a - i, b - j);
  const std::size_t both = std::min(steps1, steps2);
  for (std::size_t step = 0; step != both; ++step) {
    detail::front_step(left, right, out, front1);
    detail::front_step(left, right, out, front2);
    detail::back_step(left, right, out, back1);
    detail::back_step(left, right, out, back2);
  }
  for (std::size_t step = both; step != steps1; ++step) {
    detail::front_step(left, right, out, front1);
    detail::back_step(left, right, out, back1);
  }
  for (std::size_t step = both; step != steps2; ++step) {
    detail::front_step(left, right, out, front2);
    detail::back_step(left, right, out, back2);
  }
  detail::merge_between(left, right, out, front1, back1);
  detail::merge_between(left, right, out, front2, back2);
}

}  // namespace splitsweep
