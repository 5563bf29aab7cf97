// SPDX-License-Identifier: 0BSD
// splitsweep end to end: overlap counts with their tie rules (touching
// intervals and intervals of radius 0 never overlap), free token layout, the
// overflow checks on each interval, the capacity guard, and comparisons with
// a brute-force count on random intervals.
//
// No check inside SORTNI or MERGE can fail: within the capacity their sums
// stay below 200002, and a count above the capacity stops before the sort.
// Every stop that can be provoked therefore comes from the main body and has
// one back-trace line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "expect.hpp"
#include "target.hpp"

namespace {

using harness::CheckedCase;

std::string expect_run(const std::string& input, const std::string& out, int stop) {
  return harness::expect_checked_run(harness::program("splitsweep"), input, out, stop);
}

TEST(Splitsweep, Overlaps) {
  const std::vector<CheckedCase> table = {
      {"worked example: touching at 2", "3\n0 2\n3 1\n10 -4\n", "1", 0},
      {"three nested", "3\n5 5\n6 -3\n7 1\n", "3", 0},
      {"N = 0", "0\n", "0", 0},
      {"empty input", "", "0", 0},
      {"negative N reads no pair", "-5\n1 2\n", "0", 0},
      {"N = -2147483648", "-2147483648\n", "0", 0},
      {"one interval", "1\n7 3\n", "1", 0},
      {"one interval of radius 0", "1\n7 0\n", "0", 0},
      {"touching intervals", "2\n1 1\n3 1\n", "1", 0},
      {"overlapping by a little", "2\n1 1\n2 1\n", "2", 0},
      {"radius 0 inside another", "2\n0 10\n5 0\n", "1", 0},
      {"radius 0 at a start", "2\n0 10\n-10 0\n", "1", 0},
      {"the same interval four times", "4\n1 2\n1 2\n1 -2\n1 2\n", "4", 0},
      {"a negative radius counts as its absolute value", "2\n0 -3\n2 3\n", "2", 0},
      {"a chain of touching intervals", "4\n1 1\n3 1\n5 1\n7 1\n", "1", 0},
      {"input ends inside a pair", "3\n0 5\n1 5\n2", "2", 0},
      {"input ends early", "5\n0 5\n1 5\n", "2", 0},
      {"the widest intervals", "2\n0 2147483647\n-1 2147483647\n", "2", 0},
  };
  harness::expect_checked_cases(harness::program("splitsweep"), table);
}

// No read statement discards anything, so the line layout does not matter.
TEST(Splitsweep, InputLayout) {
  const std::vector<CheckedCase> table = {
      {"all on one line", "3 0 2 3 1 10 -4", "1", 0},
      {"one token per line", "3\n0\n2\n3\n1\n10\n-4\n", "1", 0},
      {"pairs split over lines", "3\n0\n2 3\n1 10\n-4", "1", 0},
      {"tabs, CR LF and form feeds", "3\r\n0\t2\f3\r\n1 10 \t-4\r\n", "1", 0},
      {"other token forms", "$3 0 %10 &3 +1 0xA -$4", "1", 0},
      {"nothing after the last pair is read", "1\n0 1\njunk\n", "1", 0},
      {"malformed count", "3x\n", "", 106},
      {"malformed radius", "2\n0 5\n1 5.0\n", "", 106},
      {"a centre beyond 32 bits", "1\n2147483648 1\n", "", 106},
  };
  harness::expect_checked_cases(harness::program("splitsweep"), table);
}

// Every check that can stop the program has a row, each at its own line.
TEST(Splitsweep, Stops) {
  const harness::SourceLines source("splitsweep");
  const std::string start = source.at("BE[A] = checked_sub(B, magnitude(C))");
  const std::string end = source.at("EN[A] = checked_add(magnitude(C), B)");
  const std::string capacity = source.at("range_check(A, 0, capacity)");
  const std::string full = harness::repeat("0 1\n", 100000);
  harness::expect_stops(
      source,
      {
          {"the end overflows", "1\n2147483647 1\n", 215, end},
          {"the start overflows", "1\n-2147483648 1\n", 215, start},
          {"radius -2147483648, centre 0: the start", "1\n0 -2147483648\n", 215, start},
          {"radius -2147483648, centre 5: the start", "1\n5 -2147483648\n", 215, start},
          {"radius -2147483648, negative centre: the end", "1\n-1 -2147483648\n", 215, end},
          {"an overflow stops before the next pair is read", "2\n2147483647 1\nx 1\n", 215, end},
          {"a bad token in a later pair", "2\n0 1\n1 x\n", 106, source.after("read_int(C)")},
          {"100001 pairs: the store beyond the capacity", "100001\n" + full + "0 1\n", 201, capacity},
          {"beyond the capacity the pair is still read", "100001\n" + full + "0 x\n", 106, source.after("read_int(C)")},
          {"beyond the capacity no interval is formed", "100001\n" + full + "2147483647 1\n", 201, capacity},
          {"a huge count with the input ending", "2147483647\n" + full, 201, capacity},
          {"a malformed count", "x\n", 106, source.after("read_int(N)")},
          {"a malformed centre", "1\nx 1\n", 106, source.after("read_int(B)")},
          {"the first read fails", "1 0 1", 5, source.after("read_int(N)"), {.fail_call = 1}},
          {"the write-out on a terminal fails",
           "1 0 1\n",
           101,
           source.after("write_end()"),
           {.sink = harness::Sink::terminal, .fail_call = 2}},
      });
}

TEST(Splitsweep, SameBytesOnATerminal) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  auto result = harness::run(harness::program("splitsweep"), "3 5 5 6 -3 7 1", {.sink = harness::Sink::terminal});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "3");
}

// ---- Against a direct count ----

struct Interval {
  std::int64_t start, end;
};

// The largest number of open intervals holding one point: such a point can be
// taken just right of some start, where interval j holds it exactly when
// start_j <= that start < end_j.
std::int64_t brute_force(const std::vector<Interval>& intervals) {
  std::int64_t best = 0;
  for (const auto& at : intervals) {
    std::int64_t open = 0;
    for (const auto& other : intervals) open += other.start <= at.start && at.start < other.end;
    best = std::max(best, open);
  }
  return best;
}

std::string input_of(const std::vector<std::pair<std::int64_t, std::int64_t>>& given) {
  std::string all = std::to_string(given.size()) + "\n";
  for (const auto& [centre, radius] : given) all += std::to_string(centre) + " " + std::to_string(radius) + "\n";
  return all;
}

TEST(Splitsweep, MatchesADirectCountOnRandomIntervals) {
  std::mt19937 random(4242);
  for (int round = 0; round < 150; ++round) {
    // Small ranges make many equal coordinates; wide ones spread over 32 bits.
    const std::int64_t span = round % 3 == 0 ? 6 : round % 3 == 1 ? 1000 : (std::int64_t{1} << 30) - 1;
    const int count = std::uniform_int_distribution<int>(1, round < 140 ? 60 : 2000)(random);
    std::vector<std::pair<std::int64_t, std::int64_t>> given;
    std::vector<Interval> intervals;
    for (int i = 0; i < count; ++i) {
      const std::int64_t centre = std::uniform_int_distribution<std::int64_t>(-span, span)(random);
      const std::int64_t radius = std::uniform_int_distribution<std::int64_t>(-span, span)(random) / (round % 2 + 1);
      given.emplace_back(centre, radius);
      intervals.push_back({centre - std::abs(radius), centre + std::abs(radius)});
    }
    SCOPED_TRACE(round);
    expect_run(input_of(given), std::to_string(brute_force(intervals)), 0);
    if (HasFailure()) break;
  }
}

// Intervals given in ascending order, with equal coordinates and a few out of
// place: the sort's runs are mostly in order already, and meet at equal
// values where the right run's element must go first.
TEST(Splitsweep, MatchesADirectCountOnNearlySortedIntervals) {
  std::mt19937 random(777);
  for (int round = 0; round < 60; ++round) {
    const int count = std::uniform_int_distribution<int>(1, round < 50 ? 80 : 1500)(random);
    std::vector<std::pair<std::int64_t, std::int64_t>> given;
    std::vector<Interval> intervals;
    std::int64_t centre = -1000;
    for (int i = 0; i < count; ++i) {
      centre += std::uniform_int_distribution<std::int64_t>(0, 3)(random);    // steps of 0 make ties
      const std::int64_t placed = random() % 16 == 0 ? centre - 40 : centre;  // now and then one out of place
      const std::int64_t radius = std::uniform_int_distribution<std::int64_t>(-3, 3)(random);
      given.emplace_back(placed, radius);
      intervals.push_back({placed - std::abs(radius), placed + std::abs(radius)});
    }
    SCOPED_TRACE(round);
    expect_run(input_of(given), std::to_string(brute_force(intervals)), 0);
    if (HasFailure()) break;
  }
}

// Every count up to 300, each of intervals whose starts and ends come in
// stretches in order and stretches out of order, so that the sort's parts end
// up in either of the two arrays it takes turns with, and meet in every
// combination; small coordinates make many ties.
TEST(Splitsweep, EveryCountUpTo300WithStretchesInOrderAndNot) {
  std::mt19937 random(300);
  for (int count = 1; count <= 300; ++count) {
    std::vector<std::pair<std::int64_t, std::int64_t>> given;
    std::vector<Interval> intervals;
    std::int64_t centre = -200;
    for (int i = 0; i < count; ++i) {
      const bool in_order = (i / (1 + static_cast<int>(random() % 12))) % 2 == 0;
      centre =
          in_order ? centre + static_cast<std::int64_t>(random() % 3) : static_cast<std::int64_t>(random() % 400) - 200;
      const std::int64_t radius = static_cast<std::int64_t>(random() % 9) - 4;
      given.emplace_back(centre, radius);
      intervals.push_back({centre - std::abs(radius), centre + std::abs(radius)});
    }
    SCOPED_TRACE(count);
    expect_run(input_of(given), std::to_string(brute_force(intervals)), 0);
    if (HasFailure()) break;
  }
}

// At the capacity, against a count over the sorted events of the same
// intervals (ends before starts at equal coordinates).
TEST(Splitsweep, CapacityOf100000Intervals) {
  std::mt19937 random(99);
  for (const std::int64_t span : {std::int64_t{1000}, (std::int64_t{1} << 30) - 1}) {
    std::vector<std::pair<std::int64_t, std::int64_t>> given;
    std::vector<std::pair<std::int64_t, int>> events;  // (coordinate, -1 end / +1 start)
    for (int i = 0; i < 100000; ++i) {
      const std::int64_t centre = std::uniform_int_distribution<std::int64_t>(-span, span)(random);
      const std::int64_t radius = std::uniform_int_distribution<std::int64_t>(-span, span)(random) / 8;
      given.emplace_back(centre, radius);
      events.emplace_back(centre - std::abs(radius), +1);
      events.emplace_back(centre + std::abs(radius), -1);
    }
    std::sort(events.begin(), events.end());
    std::int64_t open = 0, best = 0;
    for (const auto& [coordinate, step] : events) best = std::max(best, open += step);
    SCOPED_TRACE(span);
    expect_run(input_of(given), std::to_string(best), 0);
  }
  // All the same: the whole capacity overlaps.
  expect_run("100000\n" + harness::repeat("-3 -7\n", 100000), "100000", 0);
}

}  // namespace
