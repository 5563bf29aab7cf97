// SPDX-License-Identifier: 0BSD
// The long differential run for swapsweep: the fast exchange order against
// the literal exchange sort on 10^6 random tie-heavy inputs, compared record
// by record, with now and then a larger input and a large group.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cases/swapsweep_cases.hpp"
#include "exchange_order.hpp"
#include "exchange_sort.hpp"

namespace {

TEST(SwapsweepStress, MatchesTheExchangeSort) {
  std::mt19937_64 random(1);
  constexpr int rounds = 1000000;
  for (int round = 0; round < rounds; ++round) {
    const int count = round % 10000 == 0 ? 3000 : swapsweep_cases::random_count(random, 200);
    const std::vector<std::int64_t> position =
        round % 4 == 1 ? swapsweep_cases::random_positions(random, 2 * count)
                       : swapsweep_cases::events(swapsweep_cases::random_pairs(random, count));
    ASSERT_EQ(swapsweep::exchange_order(position), swapsweep::literal_exchange_order(position)) << "round " << round;
    if ((round + 1) % 100000 == 0) std::printf("%d inputs agree\n", round + 1);
  }
}

}  // namespace
