// End-to-end tests of abssweep. Categories: overlap counting (touching
// intervals, radius 0, coordinates beyond 32 bits); failed reads and the
// shifted copies of the last interval that follow them; the limits of the
// event encoding and the counts the program refuses; output that cannot be
// written; random inputs against two references: a brute force over
// coordinates and a sweep over (coordinate, end-before-start) pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "expect.hpp"

namespace {

using harness::Case;

struct Pair {
  long long centre, radius;
};

harness::Result run(const std::string& input, harness::Sink sink = harness::Sink::file) {
  harness::Options options;
  options.sink = sink;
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
      {"shifted copy beyond the encoding", "2 9223372026854775808 0", "", 1, range},
  });
}

TEST(Abssweep, OutputThatCannotBeWritten) {
  for (auto sink : {harness::Sink::full, harness::Sink::closed_pipe}) {
    SCOPED_TRACE(sink == harness::Sink::full ? "full device" : "closed pipe");
    auto r = run("1 0 1", sink);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "abssweep: cannot write standard output\n");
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

TEST(Abssweep, FullCapacity) {
  std::mt19937_64 random(100005);
  std::vector<Pair> pairs;
  for (int i = 0; i < 100005; i++)
    pairs.push_back({static_cast<long long>(random() % 2000000) - 1000000, static_cast<long long>(random() % 20001) - 10000});
  auto r = run(input_of(pairs));
  EXPECT_EQ(r.out, std::to_string(reference_sweep(pairs)) + "\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
