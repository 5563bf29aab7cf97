// SPDX-License-Identifier: 0BSD
// End-to-end tests of abssweep. Categories: overlap counting (touching
// intervals, radius 0, coordinates beyond 32 bits); failed reads and the
// shifted copies of the last interval that follow them; the limits of the
// event encoding and the counts the program refuses; output that cannot be
// written; random inputs against two references: a brute force over
// coordinates and a sweep over (coordinate, end-before-start) pairs; random
// texts (cut short, with tokens that fail, with any white space) against the
// literal sort and grouped sweep reading the same text through a stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "abssweep_literal.hpp"
#include "expect.hpp"
#include "limits.hpp"
#include "target.hpp"

namespace {

using harness::Case;

struct Pair {
  long long centre, radius;
};

harness::Result run(const std::string& input, const harness::Options& options = {}) {
  return harness::run(harness::program("abssweep"), input, options);
}

void check_table(const std::vector<Case>& cases) { harness::expect_cases(harness::program("abssweep"), cases); }

std::string input_of(const std::vector<Pair>& pairs) {
  std::string input = std::to_string(pairs.size()) + "\n";
  for (const auto& p : pairs) input += std::to_string(p.centre) + " " + std::to_string(p.radius) + "\n";
  return input;
}

long long magnitude(long long r) { return r < 0 ? -r : r; }

// Largest number of intervals with start <= x < end, trying every start as x.
long long brute_force(const std::vector<Pair>& pairs) {
  long long best = 0;
  for (const auto& p : pairs) {
    long long x = p.centre - magnitude(p.radius), count = 0;
    for (const auto& q : pairs)
      if (q.centre - magnitude(q.radius) <= x && x < q.centre + magnitude(q.radius)) count++;
    best = std::max(best, count);
  }
  return best;
}

// The same count by a sweep over (coordinate, change) pairs, an end (-1)
// sorting before a start (+1) at one coordinate.
long long reference_sweep(const std::vector<Pair>& pairs) {
  std::vector<std::pair<long long, int>> events;
  for (const auto& p : pairs) {
    events.push_back({p.centre - magnitude(p.radius), +1});
    events.push_back({p.centre + magnitude(p.radius), -1});
  }
  std::sort(events.begin(), events.end());
  long long count = 0, best = 0;
  for (const auto& e : events) best = std::max(best, count += e.second);
  return best;
}

TEST(Abssweep, Overlaps) {
  check_table({
      {"worked example with a shared end and start", "3\n0 2\n3 1\n10 -4\n", "1\n"},
      {"nested intervals", "3\n5 5\n6 -3\n7 1\n", "3\n"},
      {"no intervals", "0\n", "0\n"},
      {"radius 0 alone", "1 4 0", "0\n"},
      {"one interval", "1 4 1", "1\n"},
      {"touching intervals", "2 1 1 3 1", "1\n"},
      {"touching in the other input order", "2 3 1 1 1", "1\n"},
      {"radius 0 inside another", "2 0 10 5 0", "1\n"},
      {"radius 0 at a start", "2 0 10 -10 0", "1\n"},
      {"same interval three times", "3 2 2 2 2 2 2", "3\n"},
      {"negative radius", "2 0 -3 2 -3", "2\n"},
      {"negative radius reaching just above the limit", "1 0 -4999999999", "1\n"},
      {"negative radius at the top of the encoding", "1 9223372031854775806 -1", "1\n"},
      {"beyond 32 bits", "2\n3000000000 1000000000\n3500000000 100\n", "2\n"},
      {"start just above the limit", "1 -4000000000 999999999", "1\n"},
      {"overlap just above the limit", "2 -4000000000 999999999 -4999999998 1", "2\n"},
      {"end at the top of the encoding", "1 9223372031854775806 1", "1\n"},
      {"tokens after the n-th pair ignored", "1 0 1 0 1 x", "1\n"},
      {"line breaks and blanks anywhere", "2\r\n\t1\n\n1 3\v\f1", "1\n"},
      {"plus signs", "2 +1 +1 +2 +1", "2\n"},
  });
}

// After a failed read, each further pair is the previous interval moved a
// further 5000000000 to the right.
TEST(Abssweep, FailedReads) {
  check_table({
      {"input ends early", "3 0 5 1 5", "2\n"},
      {"token that is not a number", "3 0 5 1 5 x 1 5", "2\n"},
      {"centre read, radius not", "2 0 5 3 x", "2\n"},
      {"radius kept non-negative", "3 0 5 1 -5", "2\n"},
      {"shifts accumulate", "5 5000000000 1 10000000000 1 0 2", "2\n"},
      {"above 64 bits", "3 0 5 1 5 9223372036854775808 1 5", "2\n"},
      {"below 64 bits", "3 0 5 1 5 -9223372036854775809 1 5", "2\n"},
      {"lone sign", "3 0 5 1 5 - 1 5", "2\n"},
      {"count 0, nothing more read", "0 x", "0\n"},
  });
}

TEST(Abssweep, Refused) {
  const std::string range = "abssweep: interval outside the coordinate range\n";
  const std::string count = "abssweep: cannot read the count\n";
  const std::string first = "abssweep: cannot read the first interval\n";
  check_table({
      {"negative count is an empty list", "-1 0 1", "0\n"},
      {"more than 100005 intervals", "100006 0 1", "", 1, "abssweep: more than 100005 intervals\n"},
      {"empty input", "", "", 1, count},
      {"count not a number", "x", "", 1, count},
      {"count beyond 64 bits", "99999999999999999999 0 1", "", 1, count},
      {"no first pair", "1", "", 1, first},
      {"no first radius", "1 5", "", 1, first},
      {"first centre not a number", "1 x 5", "", 1, first},
      {"start at -5000000000", "1 -5000000000 0", "", 1, range},
      {"radius reaching -5000000000", "2 0 1 0 5000000000", "", 1, range},
      {"end beyond the encoding", "1 9223372031854775807 1", "", 1, range},
      {"centre at the 64-bit top", "1 9223372036854775807 0", "", 1, range},
      {"centre at the 64-bit bottom", "1 -9223372036854775808 0", "", 1, range},
      {"radius at the 64-bit bottom", "1 0 -9223372036854775808", "", 1, range},
      {"negative radius reaching -5000000000", "1 0 -5000000000", "", 1, range},
      {"radius one above the 64-bit bottom", "1 0 -9223372036854775807", "", 1, range},
      {"shifted copy beyond the encoding", "2 9223372026854775808 0", "", 1, range},
  });
}

// Past the file-size limit a write fails (the signal that would end the
// program is ignored): what fitted stays, and the run fails. The limit holds
// for standard error as well, so only the start of the message shows.
TEST(Abssweep, OutputPastTheFileSizeLimit) {
  SKIP_ON_TARGET(harness::windows(), harness::file_size_limit_under_wine);
  const std::string message = "abssweep: cannot write standard output\n";
  struct Row {
    std::string input;
    long long limit;
    std::string out;
    int status;
  };
  const std::vector<Row> rows = {
      {"1 0 1", 1, "1", 1},
      {"1 0 1", 2, "1\n", 0},
      {"100005" + harness::repeat(" 7 3", 100005), 6, "100005", 1},
      {"100005" + harness::repeat(" 7 3", 100005), 7, "100005\n", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input.substr(0, 20) + " under " + std::to_string(row.limit));
    const auto r = run(row.input, harness::Options{.file_size = row.limit});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.status == 0 ? "" : message.substr(0, static_cast<std::size_t>(row.limit)));
  }
}

// Standard input that fails part-way (input that cannot be read at all is in
// the faults test): the answer for what was read (when an interval was), then
// the cause, and status 1.
TEST(Abssweep, InputThatCannotBeRead) {
  const std::string cause = "abssweep: cannot read standard input\n";
  struct Row {
    const char* name;
    harness::Options options;
    const char* input;
    std::string out;
  };
  const std::vector<Row> rows = {
      {"fails before the count", {.fail_call = 1}, "2 0 5 1 5", ""},
      // The radius 1 is cut off by the failure and not taken: the second
      // interval keeps the radius 5 and meets the first.
      {"fails right after the last radius", {.fail_call = 2}, "2 0 5 9 1", "2\n"},
      {"fails where the input ends a pair short", {.fail_call = 2}, "3 0 5 1 5\n", "2\n"},
      {"fails inside the first pair", {.fail_call = 2}, "3 0", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto r = run(row.input, row.options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, cause);
  }
}

// Coordinates in clusters (around 0, beyond 32 bits, near both ends of the
// encoding) with small radii, so that touching, equal and zero-length
// intervals are common.
std::vector<Pair> random_pairs(std::mt19937_64& random, std::size_t n) {
  const long long bases[] = {0, 3000000000LL, -4999999900LL, 9223372031854775000LL};
  std::vector<Pair> pairs;
  while (pairs.size() < n) {
    long long base = bases[random() % 4];
    long long centre = base + static_cast<long long>(random() % 41) - 20;
    long long radius = static_cast<long long>(random() % 13) - 6;
    long long r = magnitude(radius);
    if (centre - r > -5000000000LL && centre + r <= 9223372031854775807LL) pairs.push_back({centre, radius});
  }
  return pairs;
}

TEST(Abssweep, RandomAgainstReferences) {
  std::mt19937_64 random(41);
  for (int round = 0; round < 150; round++) {
    auto pairs = random_pairs(random, random() % 60);
    long long expected = brute_force(pairs);
    ASSERT_EQ(reference_sweep(pairs), expected);
    std::string input = input_of(pairs);
    SCOPED_TRACE(input);
    auto r = run(input);
    EXPECT_EQ(r.out, std::to_string(expected) + "\n");
    EXPECT_EQ(r.status, 0);
  }
}

// A text of the pairs with random white space between the tokens; the count
// is sometimes larger than the pairs given, and a token sometimes fails.
// `cut` tells whether the reads fail before the last pair.
std::string random_text(std::mt19937_64& random, const std::vector<Pair>& pairs, bool& cut) {
  const char* blanks[] = {" ", "\n", "\t", "\r\n", "  \v", "\f"};
  auto blank = [&] { return std::string(blanks[random() % 6]); };
  std::vector<std::string> tokens;
  for (const auto& p : pairs) {
    tokens.push_back(std::to_string(p.centre));
    tokens.push_back(std::to_string(p.radius));
  }
  long long n = static_cast<long long>(pairs.size());
  cut = random() % 3 == 0;
  if (cut) n += 1 + static_cast<long long>(random() % 5);  // the input ends early
  if (!tokens.empty() && random() % 4 == 0) {
    cut = true;
    const char* bad[] = {"x", "-", "+-1", "9223372036854775808", "-9223372036854775809", "1e5"};
    tokens[random() % tokens.size()] = bad[random() % 6];
  }
  std::string text = std::to_string(n);
  for (const auto& t : tokens) text += blank() + t;
  if (random() % 2) text += blank();
  return text;
}

TEST(Abssweep, RandomTextsAgainstLiteral) {
  std::mt19937_64 random(4141);
  int answered = 0, refused = 0, shortened = 0;
  for (int round = 0; round < 300; round++) {
    bool cut;
    const std::string input = random_text(random, random_pairs(random, random() % 40), cut);
    SCOPED_TRACE(input);
    const auto expected = abssweep_literal::run(input);
    const auto r = run(input);
    EXPECT_EQ(r.signal, 0);
    if (expected) {
      EXPECT_EQ(r.out, *expected);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      answered++;
      shortened += cut;
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err, "");
      refused++;
    }
  }
  EXPECT_GT(answered, 200);
  EXPECT_GT(refused, 5);
  EXPECT_GT(shortened, 50);
}

TEST(Abssweep, FullCapacity) {
  std::mt19937_64 random(100005);
  std::vector<Pair> pairs;
  for (int i = 0; i < 100005; i++)
    pairs.push_back(
        {static_cast<long long>(random() % 2000000) - 1000000, static_cast<long long>(random() % 20001) - 10000});
  auto r = run(input_of(pairs));
  EXPECT_EQ(r.out, std::to_string(reference_sweep(pairs)) + "\n");
  EXPECT_EQ(r.status, 0);
}

// Under an address-space limit the program either does not start at all (the
// loader cannot map it) or ends as it should: with its answer, or with its
// message for memory that ran out. Both limits are found by bisection: the
// lowest at which the program starts and the lowest at which it answers.
TEST(Abssweep, AnyAddressSpaceLimit) {
  SKIP_WHEN_EMULATED(harness::address_space_under_emulator);
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
  std::mt19937_64 random(7);
  const auto pairs = random_pairs(random, 3000);
  const std::string input = input_of(pairs), answer = std::to_string(brute_force(pairs)) + "\n";
  auto under = [&](long long limit) { return run(input, harness::Options{.address_space = limit}); };
  auto answered = [&](const harness::Result& r) { return r.out == answer && r.status == 0 && r.err.empty(); };
  auto lowest = [&](auto holds) {  // holds at 2^30, not at 2^16
    return harness::least_limit([&](long long limit) { return holds(under(limit)); }, 1 << 16, 1LL << 30);
  };
  const long long starts = lowest(harness::started);
  const long long need = lowest(answered);
  ASSERT_LE(starts, need);
  std::vector<long long> limits = {starts - 4096, starts, need - 4096, need};
  for (int step = 1; step < 8; step++) limits.push_back(starts + (need - starts) * step / 8);
  for (long long limit : limits) {
    SCOPED_TRACE(limit);
    const auto r = under(limit);
    if (!harness::started(r)) {
      EXPECT_LT(limit, starts);
      continue;
    }
    EXPECT_EQ(r.signal, 0);
    if (!answered(r)) {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "abssweep: out of memory\n");
      EXPECT_EQ(r.status, 1);
    }
  }
}

}  // namespace
