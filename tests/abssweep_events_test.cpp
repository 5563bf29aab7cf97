// SPDX-License-Identifier: 0BSD
// abssweep's sort and sweep of events (events.hpp) against the literal
// comparison sort by absolute value and grouped sweep, in process. Inputs are
// tie-heavy: few distinct coordinates, so that ends meet starts and intervals
// repeat or have length 0, spread over every width of coordinates from one
// value to 63 bits, and with coordinates that share the middle bits while
// differing at both ends (so that radix digits are skipped between others).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "abssweep_literal.hpp"
#include "events.hpp"

namespace {

struct Interval {
  long long start, end;  // coordinate + MAX, 1 <= start <= end
};

std::vector<std::uint64_t> keys(2 * abssweep::N), spare(2 * abssweep::N);
std::vector<std::uint32_t> narrow_keys(2 * abssweep::N), narrow_spare(2 * abssweep::N);

long long fast(const std::vector<Interval>& intervals) {
  abssweep::Keys k{keys.data(), 0, ~std::uint64_t{0}, 0};
  for (const auto& i : intervals) {
    keys[k.size++] = abssweep::start_key(i.start);
    keys[k.size++] = abssweep::end_key(i.end);
    k.low = std::min(k.low, abssweep::start_key(i.start));
    k.high = std::max(k.high, abssweep::end_key(i.end));
  }
  return abssweep::best_overlap(k, spare.data(), narrow_keys.data(), narrow_spare.data());
}

long long literal(const std::vector<Interval>& intervals) {
  std::vector<long long> a;
  for (const auto& i : intervals) {
    a.push_back(i.start);
    a.push_back(-i.end);
  }
  return abssweep_literal::sort_and_sweep(a);
}

constexpr long long top = INT64_MAX;  // the largest end + MAX

TEST(AbssweepEvents, Table) {
  struct Row {
    const char* name;
    std::vector<Interval> intervals;
    long long best;
  };
  const std::vector<Row> rows = {
      {"none", {}, 0},
      {"length 0", {{5, 5}}, 0},
      {"one", {{5, 6}}, 1},
      {"touching", {{1, 3}, {3, 5}}, 1},
      {"touching, later one first", {{3, 5}, {1, 3}}, 1},
      {"length 0 inside another", {{1, 10}, {5, 5}}, 1},
      {"length 0 at a start", {{1, 10}, {1, 1}}, 1},
      {"length 0 at an end", {{1, 10}, {10, 10}}, 1},
      {"repeated", {{2, 4}, {2, 4}, {2, 4}}, 3},
      {"nested", {{1, 11}, {4, 10}, {7, 9}}, 3},
      {"ends meet starts at a spread of 17 bits", {{1, 70000}, {70000, 131072}, {1, 131072}}, 2},
      {"lowest and highest coordinate", {{1, top}, {top, top}, {1, 1}}, 1},
      {"both ends of the range, touching", {{1, top - 1}, {top - 1, top}}, 1},
      {"shared middle bits", {{1, 3}, {(1LL << 60) + 1, (1LL << 60) + 2}, {2, (1LL << 60) + 1}}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(literal(row.intervals), row.best);
    EXPECT_EQ(fast(row.intervals), row.best);
  }
}

// How the coordinates of one random input are laid out.
enum class Layout { narrow, wide, split, count };

// Up to `points` distinct coordinates: `width` random low bits above a random
// base, or (split) those low bits with the bit 2^(width + gap) set or not.
std::vector<long long> coordinates(std::mt19937_64& random, Layout layout, int width, int points) {
  const int gap = layout == Layout::split ? 12 + static_cast<int>(random() % 12) : 0;
  const int span = layout == Layout::split ? std::min(width + gap + 1, 62) : width;
  const long long room = top - (1LL << span);
  const long long base =
      random() % 3 == 0 ? 1 : 1 + static_cast<long long>(random() % static_cast<std::uint64_t>(room));
  std::vector<long long> at;
  for (int p = 0; p < points; p++) {
    long long offset = width == 0 ? 0 : static_cast<long long>(random() & ((std::uint64_t{1} << width) - 1));
    if (layout == Layout::split && random() % 2) offset |= 1LL << (span - 1);
    at.push_back(base + offset);
  }
  return at;
}

std::vector<Interval> random_intervals(std::mt19937_64& random, Layout layout, int width) {
  const int points = 1 + static_cast<int>(random() % 12);
  const auto at = coordinates(random, layout, width, points);
  const int n = static_cast<int>(random() % (random() % 8 == 0 ? 3000 : 80));
  std::vector<Interval> intervals;
  for (int i = 0; i < n; i++) {
    long long x = at[random() % at.size()], y = at[random() % at.size()];
    intervals.push_back({std::min(x, y), std::max(x, y)});
  }
  return intervals;
}

TEST(AbssweepEvents, RandomAgainstLiteral) {
  std::mt19937_64 random(4101);
  int rounds[static_cast<int>(Layout::count)] = {}, ties = 0, empty = 0;
  for (int round = 0; round < 6000; round++) {
    const auto layout = static_cast<Layout>(random() % static_cast<int>(Layout::count));
    const int width = layout == Layout::narrow ? static_cast<int>(random() % 18)
                      : layout == Layout::wide ? 17 + static_cast<int>(random() % 46)
                                               : 1 + static_cast<int>(random() % 20);
    const auto intervals = random_intervals(random, layout, width);
    const long long expected = literal(intervals);
    const long long got = fast(intervals);
    if (got != expected) {
      std::string text;
      for (const auto& i : intervals) text += std::to_string(i.start) + ".." + std::to_string(i.end) + " ";
      ADD_FAILURE() << "round " << round << ": " << got << " instead of " << expected << " for " << text;
      break;
    }
    rounds[static_cast<int>(layout)]++;
    bool tie = false;
    for (const auto& i : intervals)
      for (const auto& j : intervals) tie = tie || i.end == j.start;
    ties += tie;
    empty += intervals.empty();
  }
  // The random inputs reach what they are for.
  for (int layout = 0; layout < static_cast<int>(Layout::count); layout++) EXPECT_GT(rounds[layout], 1500);
  EXPECT_GT(ties, 3000);
  EXPECT_GT(empty, 20);
}

// The capacity, all in one small range (counted per key) and over a wide one
// (sorted in digits), against the literal sort.
TEST(AbssweepEvents, FullCapacity) {
  std::mt19937_64 random(100005);
  for (int width : {10, 40, 62}) {
    SCOPED_TRACE(width);
    const auto at = coordinates(random, Layout::narrow, width, 5000);
    std::vector<Interval> intervals;
    for (long long i = 0; i < abssweep::N; i++) {
      long long x = at[random() % at.size()], y = at[random() % at.size()];
      intervals.push_back({std::min(x, y), std::max(x, y)});
    }
    EXPECT_EQ(fast(intervals), literal(intervals));
  }
}

}  // namespace
