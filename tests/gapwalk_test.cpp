// SPDX-License-Identifier: 0BSD
// gapwalk end to end: walks and their totals, the line rules of its input
// (three free tokens, then one position per line), every check that can stop
// it and which one stops it first, and a comparison with a literal reference
// of the walk (exchange sort, 64-bit arithmetic that notes where 32 bits
// would overflow) on many random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

using harness::CheckedCase;

std::string expect_run(const std::string& input, const std::string& out, int stop) {
  return harness::expect_checked_run(harness::program("gapwalk"), input, out, stop);
}

std::string lines(const std::vector<std::int64_t>& values) {
  std::string all;
  for (auto v : values) all += std::to_string(v) + "\n";
  return all;
}

TEST(Gapwalk, Walks) {
  const std::vector<CheckedCase> table = {
      {"worked example", "3 10 5\n4\n1\n7\n", "23\r\n", 0},
      {"one position, straight through", "1 3 5\n2\n", "3\r\n", 0},
      {"a reset before the last leg", "1 10 5\n5\n", "15\r\n", 0},
      {"first position beyond the limit", "1 10 5\n6\n", "-1\r\n", 0},
      {"gaps equal to F or to D are taken", "3 9 3\n0\n3\n6\n", "15\r\n", 0},
      {"positions are sorted", "2 10 5\n6\n1\n", "24\r\n", 0},
      {"a gap larger than D", "2 10 5\n1\n7\n", "-1\r\n", 0},
      {"a last leg larger than D", "1 20 5\n1\n", "-1\r\n", 0},
      {"duplicate positions give gaps of 0", "3 4 5\n2\n2\n2\n", "4\r\n", 0},
      {"end position at the last position", "2 4 5\n1\n4\n", "4\r\n", 0},
      {"end position before the last position", "1 1 5\n3\n", "1\r\n", 0},
      {"negative positions", "2 3 5\n-2\n1\n", "3\r\n", 0},
      {"negative limit", "1 1 -1\n-3\n", "-1\r\n", 0},
      {"missing positions read as 0 and are sorted", "3 6 5\n4\n", "12\r\n", 0},
      {"one position leaves X at 0: X + V fits", "1 2147483647 5\n2147483647\n", "-1\r\n", 0},
      {"empty input: N = 0 has no last position", "", "", 201},
  };
  harness::expect_checked_cases(harness::program("gapwalk"), table);
}

// The three header numbers are read without discarding anything; each
// position is the first token after the previous read, and the rest of its
// line is discarded.
TEST(Gapwalk, InputLayout) {
  const std::vector<CheckedCase> table = {
      {"header over three lines", "2\n10\n5\n6\n1\n", "24\r\n", 0},
      {"first position on the header line", "2 10 5 6\n1\n", "24\r\n", 0},
      {"rest of a position's line is discarded", "2 10 5\n6 junk\n1 x\n", "24\r\n", 0},
      {"two positions on one line: the second is lost", "2 10 5\n6 1\n", "-1\r\n", 0},
      {"blank lines before a position", "2 10 5\n\n\n6\n\n1\n", "24\r\n", 0},
      {"CR LF line ends", "2 10 5\r\n6\r\n1\r\n", "24\r\n", 0},
      {"CR alone ends a line", "2 10 5\r6 x\r1\r", "24\r\n", 0},
      {"last line without a line end", "2 10 5\n6\n1", "24\r\n", 0},
      {"nothing after the positions is read", "1 3 5\n2\nnot a number\n", "3\r\n", 0},
      {"other token forms", "$2 &12 %101\n0x6\n+1\n", "24\r\n", 0},
      {"malformed header token", "3 10 x\n4\n1\n7\n", "", 106},
      {"malformed position", "2 10 5\n6\n1.5\n", "", 106},
      {"position beyond 32 bits", "1 10 5\n2147483648\n", "", 106},
  };
  harness::expect_checked_cases(harness::program("gapwalk"), table);
}

// Each stop comes from the check the walk's order of evaluation reaches
// first; the place names that check's line. Every check that can stop the
// program has a row, so a check that went missing moves the stop elsewhere.
TEST(Gapwalk, Stops) {
  const harness::SourceLines source("gapwalk");
  const auto at = [&](const std::string& needle, int nth = 1) { return source.at(needle, nth); };
  const auto after = [&](const std::string& needle) { return source.after(needle); };
  const std::string positions_3000 = harness::repeat("0\n", 3000);
  // The header and the first position end inside the first buffer; the rest
  // of that position's line fills it, so read_ln's refill is the second read.
  const std::string long_line = "1 3 5\n2" + std::string(249, ' ') + "\n";
  harness::expect_stops(
      source,
      {
          {"N = 0: the last leg's index", "0 5 5\n", 201, at("range_check(N, 1, 3000)")},
          {"negative N: the last leg's index", "-1 5 5\n", 201, at("range_check(N, 1, 3000)")},
          {"N = -2147483648: the sort's bound N - 1", "-2147483648 5 5\n", 215, at("checked_sub(N, 1)")},
          {"N = 3001: after 3000 positions", "3001 0 0\n" + positions_3000, 201, at("range_check(I, 1, 3000)", 1)},
          {"N = 3001: the 3001st position is never read", "3001 0 0\n" + positions_3000 + "x\n", 201,
           at("range_check(I, 1, 3000)", 1)},
          {"N = 3001: the 3000th position is read", "3001 0 0\n" + positions_3000.substr(2) + "x\n", 106,
           after("read_int(A[I])")},
          {"first leg: D - A[1]", "1 0 2147483647\n-1\n", 215, at("F = checked_sub(D, A[1])")},
          {"gap A[I] - A[I-1]", "2 0 5\n-1000\n2147483647\n", 215, at("if (checked_sub(A[I], A[previous]) <= F)")},
          {"intermediate A[I] + X, though the total would fit", "2 2147483647 2147483647\n1\n2147483647\n", 215,
           at("X = checked_sub(checked_add(A[I], X), A[previous])")},
          {"X + V after the walk became impossible", "2 2147483647 1000000000\n1073741824\n2147483647\n", 215,
           at("X = checked_sub(checked_add(X, V), A[N])")},
          {"last leg V - A[N]", "1 2147483647 5\n-1\n", 215, at("if (checked_sub(V, A[N]) <= F)")},
          {"reset between positions: X + D", "3 2000000000 1500000000\n0\n1000000000\n2000000000\n", 215,
           at("X = checked_add(X, D);", 1)},
          {"reset before the end: X + D", "1 2000000000 1500000000\n1000000000\n", 215,
           at("X = checked_add(X, D);", 2)},
          // The reads: a malformed token or a failed system read stops at the
          // io_check right after the read that met it.
          {"N malformed", "x 5 5\n", 106, after("read_int(N)")},
          {"V malformed", "1 x 5\n", 106, after("read_int(V)")},
          {"D malformed", "1 5 x\n", 106, after("read_int(D)")},
          {"the first read fails", "1 3 5\n2\n", 5, after("read_int(N)"), {.fail_call = 1}},
          {"read_ln's refill fails", long_line + "x\n", 5, after("read_ln()"), {.fail_call = 2}},
          {"the write-out of the line on a terminal fails",
           "1 3 5\n2\n",
           101,
           after("write_ln()"),
           {.sink = harness::Sink::terminal, .fail_call = 2}},
      });
  ASSERT_EQ(long_line.size(), 257u);
}

// The range checks' bounds from both sides: N from 1 to 3000 passes the last
// leg's check (3000 is the capacity test below); one below stops there, one
// above at the 3001st store.
TEST(Gapwalk, RangeChecksOnBothSides) {
  std::string descending;
  for (int i = 3000; i >= 1; --i) descending += std::to_string(i) + "\n";
  harness::expect_checked_cases(harness::program("gapwalk"),
                                {
                                    {"N = 1, the lowest that passes", "1 3 5\n2\n", "3\r\n", 0},
                                    {"N = 0, one below", "0 3 5\n", "", 201},
                                    {"N = 3001, one above", "3001 3000 3000\n" + descending + "0\n", "", 201},
                                });
}

TEST(Gapwalk, CapacityOf3000Positions) {
  std::string input = "3000 3000 3000\n";
  for (int i = 3000; i >= 1; --i) input += std::to_string(i) + "\n";
  expect_run(input, "3000\r\n", 0);
}

// ---- The literal reference ----

struct Outcome {
  std::string out;  // the result line after a normal end
  int stop = 0;     // 201 or 215 when a check would stop the walk
};

struct Stopped {
  int number;
};

// Every value as the walk's 32-bit arithmetic would hold it; leaving the
// 32-bit range is where the program stops with 215.
std::int64_t fit(std::int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) throw Stopped{215};
  return value;
}

std::int64_t index(std::int64_t k) {
  if (k < 1 || k > 3000) throw Stopped{201};
  return k;
}

// The walk as a plain step-by-step reference: `given` are the positions as read
// (missing ones are 0), the sort is the exchange sort itself.
Outcome reference(std::int64_t N, std::int64_t V, std::int64_t D, const std::vector<std::int64_t>& given) {
  std::vector<std::int64_t> A(3001, 0);
  std::int64_t X = 0, F = 0, S = 0;
  try {
    for (std::int64_t I = 1; I <= N; ++I) {
      index(I);
      A[I] = static_cast<std::size_t>(I - 1) < given.size() ? given[I - 1] : 0;
    }
    const std::int64_t last = fit(N - 1);
    for (std::int64_t I = 1; I <= last; ++I) {
      for (X = fit(I + 1);; ++X) {
        if (A[index(I)] > A[index(X)]) std::swap(A[I], A[X]);
        if (X == N) break;  // a counted loop leaves its index at the bound
      }
    }
    S = 1;
    if (A[1] <= D) {
      F = fit(D - A[1]);
      X = fit(D - F);
    } else {
      S = 0;
    }
    for (std::int64_t I = 2; I <= N; ++I) {
      const std::int64_t a = A[index(I)], before = A[index(fit(I - 1))];
      if (fit(a - before) <= F) {
        F = fit(fit(F - a) + before);
        X = fit(fit(a + X) - before);
      } else if (fit(a - before) <= D) {
        X = fit(X + F);
        X = fit(X + D);
        F = fit(fit(D - a) + before);
        X = fit(fit(X + D) - F);
      } else {
        S = 0;
      }
    }
    const std::int64_t last_position = A[index(N)];
    if (fit(V - last_position) <= F) {
      F = fit(fit(F - V) + last_position);
      X = fit(fit(X + V) - last_position);
    } else if (fit(V - last_position) <= D) {
      X = fit(X + F);
      X = fit(X + D);
      F = fit(fit(D - V) + last_position);
      X = fit(fit(X + D) - F);
    } else {
      S = 0;
    }
  } catch (const Stopped& stopped) {
    return {"", stopped.number};
  }
  return {std::to_string(S == 0 ? -1 : X) + "\r\n", 0};
}

TEST(Gapwalk, ReferenceAgreesOnTheTable) {
  EXPECT_EQ(reference(3, 10, 5, {4, 1, 7}).out, "23\r\n");
  EXPECT_EQ(reference(3, 6, 5, {4}).out, "12\r\n");
  EXPECT_EQ(reference(2, 2147483647, 2147483647, {1, 2147483647}).stop, 215);
  EXPECT_EQ(reference(2, 2147483647, 1000000000, {1073741824, 2147483647}).stop, 215);
  EXPECT_EQ(reference(0, 5, 5, {}).stop, 201);
  EXPECT_EQ(reference(-2147483648LL, 5, 5, {}).stop, 215);
}

// Values from a few scales, so that walks succeed, fail, and overflow at
// every step.
std::int64_t random_value(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0: return std::uniform_int_distribution<std::int64_t>(-3, 3)(random);
    case 1: return std::uniform_int_distribution<std::int64_t>(0, 30)(random);
    case 2: return std::uniform_int_distribution<std::int64_t>(0, 1000)(random);
    case 3: return std::uniform_int_distribution<std::int64_t>(-1, 1)(random) * (std::int64_t{1} << 30);
    case 4: return std::uniform_int_distribution<std::int64_t>(INT32_MIN, INT32_MAX)(random);
    default: return std::uniform_int_distribution<int>(0, 1)(random) ? INT32_MAX : INT32_MIN;
  }
}

TEST(Gapwalk, MatchesTheReferenceOnRandomInputs) {
  std::mt19937 random(20240601);
  int stops = 0, impossible = 0, totals = 0;
  for (int round = 0; round < 400; ++round) {
    const std::int64_t N = std::uniform_int_distribution<int>(0, 12)(random) == 0
                               ? std::uniform_int_distribution<std::int64_t>(-2, 0)(random)
                               : std::uniform_int_distribution<std::int64_t>(1, 12)(random);
    // Walks that can succeed need positions between 0 and V and a limit
    // above the gaps; half the rounds draw from that, half from anything.
    const bool tame = round % 2 == 0;
    const std::int64_t V = tame ? std::uniform_int_distribution<std::int64_t>(0, 60)(random) : random_value(random);
    const std::int64_t D = tame ? std::uniform_int_distribution<std::int64_t>(0, 25)(random) : random_value(random);
    std::vector<std::int64_t> given;
    const std::int64_t present =
        std::uniform_int_distribution<int>(0, 8)(random) == 0
            ? std::uniform_int_distribution<std::int64_t>(0, std::max<std::int64_t>(N, 0))(random)
            : std::max<std::int64_t>(N, 0);
    for (std::int64_t i = 0; i < present; ++i)
      given.push_back(tame ? std::uniform_int_distribution<std::int64_t>(0, V)(random) : random_value(random));

    const std::string input =
        std::to_string(N) + " " + std::to_string(V) + " " + std::to_string(D) + "\n" + lines(given);
    const Outcome expected = reference(N, V, D, given);
    SCOPED_TRACE(input);
    expect_run(input, expected.out, expected.stop);
    if (expected.stop != 0) {
      ++stops;
    } else if (expected.out == "-1\r\n") {
      ++impossible;
    } else {
      ++totals;
    }
    if (HasFailure()) break;
  }
  // The rounds reach every kind of outcome.
  EXPECT_GT(stops, 40);
  EXPECT_GT(impossible, 40);
  EXPECT_GT(totals, 40);
}

TEST(Gapwalk, MatchesTheReferenceAtCapacity) {
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    std::vector<std::int64_t> given;
    for (int i = 0; i < 3000; ++i) given.push_back(std::uniform_int_distribution<std::int64_t>(0, 1000000)(random));
    const std::int64_t D = round == 0 ? 1000000 : 2000;
    const std::string input = "3000 1000000 " + std::to_string(D) + "\n" + lines(given);
    const Outcome expected = reference(3000, 1000000, D, given);
    SCOPED_TRACE(round);
    expect_run(input, expected.out, expected.stop);
  }
}

}  // namespace
