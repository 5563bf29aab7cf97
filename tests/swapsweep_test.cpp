// SPDX-License-Identifier: 0BSD
// swapsweep. Categories:
//   - results on exact input bytes: the worked example, the order the exchange
//     sort leaves ties in, the reading rules when a token fails or the input
//     ends, positions that wrap, and counts past the capacity;
//   - where the output goes: pipes, terminals, and outputs that fail;
//   - the fast exchange order against the literal exchange sort, record by
//     record, and the program against the literal sort end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cases/swapsweep_cases.hpp"
#include "exchange_order.hpp"
#include "exchange_sort.hpp"
#include "expect.hpp"
#include "run.hpp"
#include "target.hpp"

namespace {

using harness::repeat;
using swapsweep_cases::Pair;

harness::Result run(const std::string& input, harness::Options options = {}) {
  return harness::run(harness::program("swapsweep"), input, options);
}

struct Case {
  std::string name, input, output;
};

void expect_prints(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const harness::Result result = run(c.input);
    EXPECT_EQ(result.out, c.output);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
  }
}

TEST(SwapsweepRun, PrintsTheLargestOverlap) {
  expect_prints({
      {"worked example", "3\n5 5\n6 -3\n7 1\n", "3"},
      {"no pairs", "0\n", "0"},
      {"negative count reads nothing more", "-4\n1 1\n", "0"},
      {"radius 0: end before start", "1\n4 0\n", "0"},
      {"one interval", "1\n4 3\n", "1"},
      {"touching intervals", "2\n1 1\n3 1\n", "1"},
      {"radius 0 inside another", "2\n0 10\n5 0\n", "1"},
      {"radius 0 next to an end", "2\n0 2\n2 0\n", "1"},
      {"the same interval four times", "4\n7 2\n7 2\n7 2\n7 2\n", "4"},
      {"a negative radius counts as its size", "2\n5 -2\n5 2\n", "2"},
      {"tokens after the last pair are ignored", "1\n4 2\n9 9 9 nonsense", "1"},
      {"line breaks anywhere", "3 5\n\n5\t6\r\n-3\n7\n1", "3"},
      {"signs", "2 +5 +2 +6 -2", "2"},
  });
}

// The same intervals in another order meet differently where a start and an
// end share a position: the exchange sort moves records of equal position
// past each other through exchanges with third records.
TEST(SwapsweepRun, FollowsTheExchangeSortsOrderOfTies) {
  expect_prints({
      {"0..2 then 1..3: the end at 2 stays first", "2\n1 1\n2 1\n", "1"},
      {"1..3 then 0..2: the start at 2 is carried first", "2\n2 1\n1 1\n", "2"},
      {"three meeting at 2: an end first", "3\n1 1\n0 2\n2 1\n", "2"},
      {"three meeting at 2: the start first, where a stable sort would not put it", "3\n0 2\n2 1\n1 1\n", "3"},
  });
}

// A read that fails leaves its variable as it was and every later read fails,
// so the pairs from there on repeat the last one.
TEST(SwapsweepRun, RepeatsTheLastPairOnceAReadFails) {
  expect_prints({
      {"empty input", "", "0"},
      {"unreadable count", "three\n1 1\n", "0"},
      {"input ends after the first of two pairs", "2\n4 2\n", "2"},
      {"input ends after the first of three pairs", "3\n4 2", "3"},
      {"no pair at all: radius 0 at 0", "3\n", "0"},
      {"centre read, radius missing: the previous radius", "3\n1 3\n10", "2"},
      {"a malformed centre", "3\n0 5\nx 1\n", "3"},
      {"a malformed radius keeps the previous one", "3\n0 5\n1 x\n7 7\n", "3"},
      {"a token with trailing letters", "3\n4 2x 9 9\n", "3"},
      {"a radius out of range keeps the previous one", "3\n0 3\n1 99999999999999999999\n", "3"},
      {"a centre out of range keeps the previous one", "3\n5 2\n-99999999999999999999 4\n", "3"},
      {"a lone sign", "2\n4 2\n- 5\n", "2"},
  });
}

// Positions beyond the 64-bit range wrap modulo 2^64.
TEST(SwapsweepRun, WrapsPositionsOutsideTheRange) {
  expect_prints({
      {"largest values: the end wraps below the start", "1\n9223372036854775807 9223372036854775807\n", "0"},
      {"radius 0 at the top: the start wraps below the end", "1\n9223372036854775807 0\n", "1"},
      {"smallest centre: the start wraps to the top", "1\n-9223372036854775808 2\n", "0"},
      {"smallest centre, no wrap", "1\n-9223372036854775808 1\n", "1"},
      {"smallest radius stays -2^63: the end wraps below the start", "1\n0 -9223372036854775808\n", "0"},
      {"smallest radius beside the largest", "2\n0 -9223372036854775808\n0 9223372036854775807\n", "1"},
  });
}

// The program is built around 100002 pairs but stores every pair it reads.
// Once the input has ended it stores repeats of the last pair only up to
// 100002 pairs in all.
TEST(SwapsweepRun, CountsPastTheCapacity) {
  expect_prints({
      {"the capacity, filled by repeats", "100002\n4 2\n", "100002"},
      {"one more than the capacity, given", "100003\n" + repeat("4 2\n", 100003), "100003"},
      {"one more than the capacity, repeated", "100003\n4 2\n", "100002"},
      {"a huge count with one pair", "1000000000000000000\n4 2\n", "100002"},
      {"a huge count with more pairs than the capacity", "1000000000000000000\n" + repeat("4 2\n", 100010), "100010"},
      {"a huge count with a bad token past the capacity", "1000000000000000000\n" + repeat("4 2\n", 100005) + "x 4 2\n",
       "100005"},
  });
}

// Input that arrives in pieces, as typed: the answer comes once the last pair
// is read, without waiting for more input or for its end.
TEST(SwapsweepRun, AnswersOnceTheLastPairArrives) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  using namespace std::chrono_literals;
  harness::Terminal terminal(harness::program("swapsweep"));
  terminal.send("3\n5 5\n");
  terminal.send("6 -3\n");
  EXPECT_EQ(terminal.read(1, 300ms), "");
  terminal.send("7 1\n");
  EXPECT_EQ(terminal.read(1, 5000ms), "3");
  std::string rest;
  EXPECT_EQ(terminal.finish(&rest), 0);
  EXPECT_EQ(rest, "");
}

TEST(SwapsweepRun, WritesToPipesAndTerminals) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  for (const harness::Sink sink : {harness::Sink::pipe, harness::Sink::terminal}) {
    SCOPED_TRACE(sink == harness::Sink::pipe ? "pipe" : "terminal");
    harness::Options options;
    options.sink = sink;
    const harness::Result result = run("3\n5 5\n6 -3\n7 1\n", options);
    EXPECT_EQ(result.out, "3");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(SwapsweepRun, ReadsFromPipes) {
  const struct {
    const char* name;
    harness::Source source;
    const char* output;
    int status;
    const char* err;
  } sources[] = {
      {"pipe", harness::Source::pipe, "3", 0, ""},
      // Unreadable input (a failed read is the end of the input, and the run
      // is not a success) is in the faults test.
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.name);
    harness::Options options;
    options.source = source.source;
    const harness::Result result = run("3\n5 5\n6 -3\n7 1\n", options);
    EXPECT_EQ(result.out, source.output);
    EXPECT_EQ(result.status, source.status);
    EXPECT_EQ(result.err, source.err);
  }
}

// The literal exchange sort on the order-dependence example, step by step in
// effect: (2,+1) (3,-1) (1,+1) (2,-1) ends as (1,+1) (2,+1) (2,-1) (3,-1).
TEST(SwapsweepOrder, OrderDependenceExample) {
  const std::vector<std::int64_t> position = swapsweep_cases::events({{2, 1}, {1, 1}});
  ASSERT_EQ(position, (std::vector<std::int64_t>{2, 3, 1, 2}));
  const std::vector<std::uint32_t> expected = {2, 0, 3, 1};
  EXPECT_EQ(swapsweep::literal_exchange_order(position), expected);
  EXPECT_EQ(swapsweep::exchange_order(position), expected);
  EXPECT_EQ(swapsweep_cases::sweep(expected), 2);
}

TEST(SwapsweepOrder, EmptyAndSingle) {
  EXPECT_TRUE(swapsweep::exchange_order(std::vector<std::int64_t>{}).empty());
  const std::vector<std::int64_t> one = {5};
  EXPECT_EQ(swapsweep::exchange_order(one), std::vector<std::uint32_t>{0});
}

// One position held by almost every record: a long queue turned many times.
TEST(SwapsweepOrder, OneLargeGroup) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::int64_t> position;
    for (int i = 0; i < 1500; ++i) position.push_back(random() % 8 == 0 ? static_cast<std::int64_t>(random() % 3) : 5);
    ASSERT_EQ(swapsweep::exchange_order(position), swapsweep::literal_exchange_order(position)) << "round " << round;
  }
}

// Groups of sizes where the way of building their arrangement changes: the
// commonest pair, the byte-tracked arrangement up to 256 members and the
// rebuilt one beyond, and long queues.
TEST(SwapsweepOrder, GroupSizesAtTheLimits) {
  std::mt19937_64 random(3);
  for (const int members : {2, 3, 255, 256, 257, 4096, 4097, 4300}) {
    SCOPED_TRACE(members);
    std::vector<std::int64_t> position;
    for (int i = 0; i < members; ++i) {
      position.push_back(5);
      for (std::uint64_t lows = random() % 3; lows-- > 0;) position.push_back(static_cast<std::int64_t>(random() % 4));
      if (random() % 5 == 0) position.push_back(9);
    }
    // Three times as many low records after them: every member is queued, and
    // the queue turns more than once around before the group comes out.
    for (int i = 0; i < 3 * members; ++i) position.push_back(static_cast<std::int64_t>(random() % 4));
    ASSERT_EQ(swapsweep::exchange_order(position), swapsweep::literal_exchange_order(position));
  }
}

TEST(SwapsweepOrder, MatchesTheExchangeSort) {
  std::mt19937_64 random(20240611);
  int differs_from_stable = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::vector<std::int64_t> position =
        round % 4 == 0 ? swapsweep_cases::random_positions(random, swapsweep_cases::random_count(random, 200))
                       : swapsweep_cases::events(
                             swapsweep_cases::random_pairs(random, swapsweep_cases::random_count(random, 100)));
    const std::vector<std::uint32_t> literal = swapsweep::literal_exchange_order(position);
    ASSERT_EQ(swapsweep::exchange_order(position), literal) << "round " << round;
    // The same through positions held in 32 bits, where they all fit.
    if (std::all_of(position.begin(), position.end(),
                    [](std::int64_t p) { return p == static_cast<std::int32_t>(p); })) {
      const std::vector<std::int32_t> narrow(position.begin(), position.end());
      ASSERT_EQ(swapsweep::exchange_order(swapsweep::View<std::int32_t>(narrow)), literal) << "round " << round;
    }

    std::vector<std::uint32_t> stable(position.size());
    for (std::uint32_t i = 0; i < stable.size(); ++i) stable[i] = i;
    std::stable_sort(stable.begin(), stable.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return position[a] < position[b]; });
    differs_from_stable += stable != literal;
  }
  // The inputs must reach the cases where a stable sort would be wrong.
  EXPECT_GT(differs_from_stable, 2000);
}

// What the program should print for `input`: read as it reads (a failed read
// keeps the old value and ends the input), then the literal sort and sweep.
std::string literal_output(const std::string& input) {
  std::istringstream in(input);
  const auto read = [&](std::int64_t& into) {
    std::int64_t value;
    if (in >> value) into = value;
  };
  std::int64_t n = 0, x = 0, y = 0;
  read(n);
  std::vector<Pair> pairs;
  for (std::int64_t i = 0; i < n; ++i) {
    read(x);
    read(y);
    pairs.push_back({x, y});
  }
  return std::to_string(swapsweep_cases::sweep(swapsweep::literal_exchange_order(swapsweep_cases::events(pairs))));
}

// Random texts, some cut short or spoiled by a bad token.
TEST(SwapsweepRun, MatchesTheLiteralSortEndToEnd) {
  std::mt19937_64 random(99);
  for (int round = 0; round < 120; ++round) {
    const std::vector<Pair> pairs = swapsweep_cases::random_pairs(random, swapsweep_cases::random_count(random, 80));
    std::string input = std::to_string(pairs.size() + random() % 3) + "\n";
    for (const Pair& pair : pairs)
      input += std::to_string(pair.x) + (random() % 5 == 0 ? "\n" : " ") + std::to_string(pair.y) + "\n";
    if (random() % 4 == 0) input.resize(random() % (input.size() + 1));
    if (random() % 8 == 0) input.insert(random() % (input.size() + 1), " ?");
    SCOPED_TRACE(input);
    const harness::Result result = run(input);
    ASSERT_EQ(result.out, literal_output(input));
    ASSERT_EQ(result.status, 0);
  }
}

// Positions are held in 32 bits until one does not fit; the ones read before
// it must keep their order.
TEST(SwapsweepRun, MovesToWidePositionsMidInput) {
  std::mt19937_64 random(17);
  const std::int64_t far[] = {std::int64_t{1} << 31, -(std::int64_t{1} << 31) - 2, std::int64_t{1} << 40};
  for (int round = 0; round < 30; ++round) {
    std::vector<Pair> pairs = swapsweep_cases::random_pairs(random, 2 + static_cast<int>(random() % 40));
    const std::size_t at = 1 + random() % (pairs.size() - 1);
    const std::int64_t where = far[random() % 3];
    pairs[at] = random() % 2 == 0 ? Pair{where, 1} : Pair{0, where};
    std::string input = std::to_string(pairs.size()) + "\n";
    for (const Pair& pair : pairs) input += std::to_string(pair.x) + " " + std::to_string(pair.y) + "\n";
    SCOPED_TRACE(input);
    const harness::Result result = run(input);
    ASSERT_EQ(result.out, literal_output(input));
    ASSERT_EQ(result.status, 0);
  }
}

}  // namespace

namespace {

// One tie group of 255, 256 or 257 records, the only one of more than two,
// from the starts and ends of distinct pairs meeting at 0 (so the exchange
// order decides): the program prints what the literal sort gives.
TEST(SwapsweepRun, OneTieGroupAroundTheByteTrackedSize) {
  for (const std::int64_t m : {255, 256, 257}) {
    std::string input = std::to_string(m) + "\n";
    for (std::int64_t r = 1; r <= m; ++r)
      input += r % 2 == 1 ? std::to_string(r - 1) + " " + std::to_string(r) + "\n"  // starts at 0
                          : std::to_string(-r) + " " + std::to_string(r) + "\n";    // ends at 0
    SCOPED_TRACE(m);
    const harness::Result result = run(input);
    EXPECT_EQ(result.out, literal_output(input));
    EXPECT_EQ(result.status, 0);
  }
}

}  // namespace
