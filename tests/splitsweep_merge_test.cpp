// SPDX-License-Identifier: 0BSD
// splitsweep's merge and its sort of a few values against their literal
// forms: the merge element by element with the exhaustion tests of every
// step, and the top-down merge sort built of it, on random runs of every
// size up to 100 and beyond, with duplicates, runs in order or apart, and the
// extremes of 32-bit values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "merge.hpp"
#include "sort_few.hpp"

namespace {

using Values = std::vector<std::int32_t>;

// The merge step by step: the left head while the right run is exhausted or
// while it is strictly smaller, otherwise the right head.
Values literal_merge(const Values& left, const Values& right) {
  Values out;
  std::size_t p = 0, s = 0;
  while (out.size() < left.size() + right.size()) {
    if (s == right.size() || (p != left.size() && left[p] < right[s])) {
      out.push_back(left[p++]);
    } else {
      out.push_back(right[s++]);
    }
  }
  return out;
}

// The top-down merge sort, the left half taking the extra element.
void literal_sort(Values& k, std::size_t p, std::size_t l) {
  if (p >= l) return;
  const std::size_t m = (p + l) / 2;
  literal_sort(k, p, m);
  literal_sort(k, m + 1, l);
  const Values left(k.begin() + p, k.begin() + m + 1), right(k.begin() + m + 1, k.begin() + l + 1);
  const Values merged = literal_merge(left, right);
  std::copy(merged.begin(), merged.end(), k.begin() + p);
}

// Values of one kind: over the whole 32-bit range, a few values only (many
// equal), or the two extremes.
Values random_values(std::mt19937& random, std::size_t count, int kind) {
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min(),
                         most = std::numeric_limits<std::int32_t>::max();
  std::uniform_int_distribution<std::int32_t> wide(least, most), few(-3, 3);
  Values values(count);
  for (auto& v : values) v = kind == 0 ? wide(random) : kind == 1 ? few(random) : (random() % 2 ? least : most);
  return values;
}

Values sorted(Values values) {
  std::sort(values.begin(), values.end());
  return values;
}

// merge_into with the runs and the output inside larger arrays, whose bytes
// around them must stay as they are.
Values fast_merge(const Values& left, const Values& right) {
  constexpr std::int32_t guard = 0x5A5A5A5A;
  Values runs(left.size() + right.size() + 4, guard), out(left.size() + right.size() + 4, guard);
  std::copy(left.begin(), left.end(), runs.begin() + 2);
  std::copy(right.begin(), right.end(), runs.begin() + 2 + left.size());
  splitsweep::merge_into(runs.data() + 2, left.size(), runs.data() + 2 + left.size(), right.size(), out.data() + 2);
  EXPECT_EQ(out[0], guard);
  EXPECT_EQ(out[1], guard);
  EXPECT_EQ(out[out.size() - 2], guard);
  EXPECT_EQ(out[out.size() - 1], guard);
  return Values(out.begin() + 2, out.end() - 2);
}

void expect_merge(const Values& left, const Values& right) {
  EXPECT_EQ(fast_merge(left, right), literal_merge(left, right))
      << "runs of " << left.size() << " and " << right.size();
}

TEST(SplitsweepMerge, EverySizeUpTo100) {
  std::mt19937 random(2026);
  for (std::size_t a = 0; a <= 100; ++a) {
    for (std::size_t b = 0; b <= 100; ++b) {
      const int kind = static_cast<int>((a + b) % 3);
      expect_merge(sorted(random_values(random, a, kind)), sorted(random_values(random, b, kind)));
      if (HasFailure()) return;
    }
  }
}

TEST(SplitsweepMerge, LongRunsOfEveryShape) {
  std::mt19937 random(77);
  for (int round = 0; round < 300; ++round) {
    const std::size_t a = random() % 3000, b = round % 4 == 0 ? a : random() % 3000;
    const int kind = round % 3;
    Values left = sorted(random_values(random, a, kind)), right = sorted(random_values(random, b, kind));
    switch (round % 5) {
      case 1:  // the left run wholly below the right one
        for (auto& v : left) v = v / 2 - (std::int32_t{1} << 30);
        for (auto& v : right) v = v / 2 + (std::int32_t{1} << 30);
        break;
      case 2:  // the right run wholly below the left one
        left.swap(right);
        for (auto& v : left) v = v / 2 + (std::int32_t{1} << 30);
        for (auto& v : right) v = v / 2 - (std::int32_t{1} << 30);
        break;
      case 3:  // one run inside the range of the other
        for (auto& v : right) v = v / 1024;
        break;
      default: break;
    }
    expect_merge(sorted(left), sorted(right));
    if (HasFailure()) return;
  }
}

TEST(SplitsweepMerge, AllEqual) {
  for (const std::size_t a : {0u, 1u, 7u, 64u, 65u, 1000u})
    for (const std::size_t b : {0u, 1u, 31u, 64u, 999u}) expect_merge(Values(a, -9), Values(b, -9));
}

TEST(SplitsweepSortFew, AgainstTheMergeSortOnRandomValues) {
  std::mt19937 random(31);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t count = static_cast<std::size_t>(round) % (splitsweep::few_most + 1);
    Values values = random_values(random, count, round % 3);
    if (round % 7 == 1) values = sorted(values);
    if (round % 7 == 2) {
      values = sorted(values);
      std::reverse(values.begin(), values.end());
    }
    Values expected = values;
    if (count != 0) literal_sort(expected, 0, count - 1);
    Values around(count + 2, 12345);
    std::copy(values.begin(), values.end(), around.begin() + 1);
    splitsweep::sort_few(around.data() + 1, static_cast<std::uint32_t>(count));
    EXPECT_EQ(Values(around.begin() + 1, around.end() - 1), expected);
    EXPECT_EQ(around.front(), 12345);
    EXPECT_EQ(around.back(), 12345);
    if (HasFailure()) return;
  }
}

// A network that sorts every sequence of 0s and 1s sorts every sequence: all
// of them, for every count.
TEST(SplitsweepSortFew, EverySequenceOfZerosAndOnes) {
  for (std::uint32_t count = 0; count <= splitsweep::few_most; ++count) {
    for (std::uint32_t bits = 0; bits < (1u << count); ++bits) {
      Values values(count);
      for (std::uint32_t i = 0; i < count; ++i)
        values[i] = (bits >> i) & 1 ? std::numeric_limits<std::int32_t>::max() : 0;
      Values expected = sorted(values);
      splitsweep::sort_few(values.data(), count);
      ASSERT_EQ(values, expected) << "count " << count << ", bits " << bits;
    }
  }
}

}  // namespace
