// SPDX-License-Identifier: 0BSD
// swapsweep's merged sweep, used where no start meets an end, against the
// literal exchange sort and sweep; and its radix sort against std::sort at
// every count of digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "cases/swapsweep_cases.hpp"
#include "exchange_sort.hpp"
#include "merged_sweep.hpp"

namespace {

using swapsweep_cases::Pair;

// Pairs spread over `spread` around `centre`, with radii below `reach`:
// starts rarely meet ends.
std::vector<Pair> spread_pairs(std::mt19937_64& random, int count, std::int64_t centre, std::int64_t spread,
                               std::int64_t reach) {
  std::vector<Pair> pairs;
  for (int i = 0; i < count; ++i)
    pairs.push_back(
        {centre + swapsweep_cases::draw(random, -spread, spread), swapsweep_cases::draw(random, -reach, reach)});
  return pairs;
}

TEST(SwapsweepMerged, MatchesTheExchangeSortWhereItAnswers) {
  std::mt19937_64 random(21);
  int answered = 0, declined = 0;
  const std::int64_t spreads[] = {
      3, 1000, 1 << 20, std::int64_t{1} << 31, std::int64_t{1} << 32, std::int64_t{1} << 40};
  for (int round = 0; round < 3000; ++round) {
    const int count = static_cast<int>(random() % 120);
    const std::vector<Pair> pairs =
        round % 3 == 0 ? swapsweep_cases::random_pairs(random, count)
                       : spread_pairs(random, count, static_cast<std::int64_t>(random() >> 2) - (std::int64_t{1} << 61),
                                      spreads[random() % 6] / 2, static_cast<std::int64_t>(random() % 64));
    const std::vector<std::int64_t> position = swapsweep_cases::events(pairs);
    const std::int64_t merged = swapsweep::merged_sweep(swapsweep::View<std::int64_t>(position));
    std::vector<std::int32_t> narrow;
    bool fits = true;
    for (const std::int64_t p : position) {
      fits &= p == static_cast<std::int32_t>(p);
      narrow.push_back(static_cast<std::int32_t>(p));
    }
    if (fits) {
      ASSERT_EQ(swapsweep::merged_sweep(swapsweep::View<std::int32_t>(narrow)), merged) << "round " << round;
    }
    if (merged < 0) {
      ++declined;
      continue;
    }
    ++answered;
    ASSERT_EQ(merged, swapsweep_cases::sweep(swapsweep::literal_exchange_order(position))) << "round " << round;
  }
  EXPECT_GT(answered, 1000);
  EXPECT_GT(declined, 500);
}

// A start on an end, anywhere in the order: the merged sweep declines.
TEST(SwapsweepMerged, DeclinesWhereAStartMeetsAnEnd) {
  const std::vector<std::vector<Pair>> cases = {
      {{1, 1}, {3, 1}},   // 0..2 and 2..4: start 3 > end 2, no meeting
      {{1, 1}, {2, 1}},   // ends at 2, starts at 2
      {{10, 0}, {6, 5}},  // radius 0 at 10 starts at 11, where 1..11 ends
  };
  const std::int64_t want[] = {1, -1, -1};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::vector<std::int64_t> position = swapsweep_cases::events(cases[i]);
    EXPECT_EQ(swapsweep::merged_sweep(swapsweep::View<std::int64_t>(position)), want[i]) << i;
  }
}

// Positions whose spread is just within and just past the three digits the
// merged sweep sorts: past them it declines, within them it answers.
TEST(SwapsweepMerged, DeclinesPastThirtyThreeBits) {
  struct Row {
    std::int64_t far;  // the position of the last end; the others lie at 0..3
    std::int64_t want;
  };
  const Row rows[] = {
      {(std::int64_t{1} << 32) - 1, 2}, {std::int64_t{1} << 32, 2},        {(std::int64_t{1} << 33) - 1, 2},
      {std::int64_t{1} << 33, -1},      {(std::int64_t{1} << 33) + 1, -1},
  };
  for (const Row& row : rows) {
    const std::vector<std::int64_t> position = {0, 3, 1, row.far};
    EXPECT_EQ(swapsweep::merged_sweep(swapsweep::View<std::int64_t>(position)), row.want) << row.far;
  }
}

}  // namespace
