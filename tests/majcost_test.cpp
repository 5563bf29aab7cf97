// SPDX-License-Identifier: 0BSD
// majcost end to end: exact output bytes, standard error and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "expect.hpp"
#include "random.hpp"
#include "target.hpp"

namespace {

using harness::Case;
using harness::repeat;

void expect_runs(const std::vector<Case>& cases, const harness::Options& options = {}) {
  harness::expect_cases(harness::program("majcost"), cases, options);
}

const std::string too_long = "majcost: the word is longer than 100 characters\n";
const std::string no_word = "majcost: no word in the input\n";

TEST(Majcost, WritesANumberWithAMajorityDigitUnchanged) {
  expect_runs({
      {"one digit", "5", "5", 0, ""},
      {"two nines", "99", "99", 0, ""},
      {"three zeros of four", "1000", "1000", 0, ""},
      {"three sevens of four", "7770", "7770", 0, ""},
      {"line end after the word", "1000\n", "1000", 0, ""},
  });
}

TEST(Majcost, WritesTheCheapestConstructionWithoutLineEnd) {
  expect_runs({
      // Targets 1, 2, 3 cost 8, 100, 10.
      {"123", "123", "131", 0, ""},
      // Targets 3, 2, 1 cost 2, 1, 90 (target 1 raises the 3 into a 4).
      {"321", "321", "322", 0, ""},
      // Targets 9, 7, 3 cost 6, 4, 60 (target 3 gives ":33").
      {"973", "973", "977", 0, ""},
      // Target 0 raises the 9 to ":" and stops.
      {"0091", "0091", "00:0", 0, ""},
      {"12345", "12345", "12411", 0, ""},
      {"54321", "54321", "54333", 0, ""},
      {"38972", "38972", "38988", 0, ""},
      {"0123", "0123", "0200", 0, ""},
      {"1230", "1230", "1311", 0, ""},
      // Target 1 costs 544: each carry prices the digit an earlier carry raised.
      {"1234567", "1234567", "1235111", 0, ""},
      // Target 5 prices the raise of its carried 1 from the 1 as read (cost 48);
      // target 2 needs a carry out of the first digit and is dropped.
      {"5217", "5217", "5255", 0, ""},
      // Target 2's carries turn the 1 into a 2 without counting it: cost 27.
      {"2195", "2195", "2222", 0, ""},
      // A ":" left beside the target resolves into it: target 3 costs 909.
      {"342394", "342394", "343303", 0, ""},
      // Target 0's carry prices the ":" it raised, at 0.
      {"1102940", "1102940", "1103000", 0, ""},
      // Equal costs keep the earlier candidate: both 1s give "1121" at cost 0.
      {"equal candidates", "1121", "1121", 0, ""},
      {"CR LF after the word", "123\r\n", "131", 0, ""},
      {"white space before the word", "\t\n 973", "977", 0, ""},
      {"only the first word is read", "5 7", "5", 0, ""},
  });
}

TEST(Majcost, DropsACandidateWhoseWalkLeavesTheNumber) {
  expect_runs({
      // Target 1 passes position 0 with one 1 of the two needed.
      {"12", "12", "22", 0, ""},
      // Target 1 would carry out of the 2 at position 0.
      {"21", "21", "22", 0, ""},
      {"10", "10", "11", 0, ""},
      // Target 0 changes nothing and passes position 0 one 0 short; kept, it
      // would write "0101" at cost 0.
      {"0101", "0101", "0111", 0, ""},
  });
}

TEST(Majcost, TheNumberIsTheRunOfDigitsAtTheStartOfTheWord) {
  expect_runs({
      {"a letter ends the number", "123a", "131", 0, ""},
      {"a colon ends the number", "12:3", "22", 0, ""},
      {"a zero byte ends the number",
       std::string("321\0"
                   "9",
                   5),
       "322", 0, ""},
      {"a word beginning with a letter", "a12", "", 0, ""},
      {"a minus sign", "-5", "", 0, ""},
      {"a plus sign", "+7", "", 0, ""},
  });
}

TEST(Majcost, CostsWrapModulo2To32) {
  expect_runs({
      // Target 2 costs -1105223995 after wrapping, below target 3's 0.
      {"nineteen digits", "3323310033133133001", "3323310122222222222", 0, ""},
      // Target 6 raises the first digit from a carried 5 and prices it from
      // the 4 as read: 2800090000, which wraps below target 8's 2021.
      {"ten digits", "4868576867", "6668666867", 0, ""},
      // Place values are 0 from the 33rd position on: target 2's raise of the
      // 1 at the 50th position from the right costs 0 and does not beat target 1.
      {"99 digits", repeat("1", 50) + repeat("2", 49), repeat("1", 50) + repeat("2", 49), 0, ""},
      // Target 1 changes only the 33rd position from the right, where the
      // place value is 0, and so ties with the majority digit 2; the earlier
      // candidate stays.
      {"a tie at cost 0", "122" + repeat("12", 16), "131" + repeat("12", 16), 0, ""},
      // Found by search: every candidate costs at least 1000000000 or is
      // dropped, so the number is written as read.
      {"no candidate below the start cost", "67677887677888766868777687886887", "67677887677888766868777687886887", 0,
       ""},
  });
}

TEST(Majcost, AWordOfExactly100DigitsGivesItsFirstDigit) {
  expect_runs({
      {"100 digits", repeat("12", 50), "1", 0, ""},
      {"100 equal digits", repeat("7", 100), "7", 0, ""},
      {"100 digits, line end", "9" + repeat("0", 99) + "\n", "9", 0, ""},
      {"99 digits and a letter", repeat("1", 50) + repeat("2", 49) + "x", repeat("1", 50) + repeat("2", 49), 0, ""},
      {"101 digits", repeat("1", 101), "", 1, too_long},
      {"100 digits and a letter", repeat("1", 100) + "a", "", 1, too_long},
      {"101 letters", repeat("a", 101), "", 1, too_long},
  });
}

TEST(Majcost, RefusesInputWithNoWord) {
  expect_runs({
      {"empty input", "", "", 1, no_word},
      {"only white space", " \r\n\t\n", "", 1, no_word},
  });
}

TEST(Majcost, EveryOutputKindWritesTheSameBytes) {
  for (auto sink : {harness::Sink::pipe, harness::Sink::terminal}) {
    if (sink == harness::Sink::terminal) SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
    harness::Options options;
    options.sink = sink;
    options.source = harness::Source::pipe;
    expect_runs({{"constructed", "0091\n", "00:0", 0, ""}}, options);
  }
}

// ---- The literal reference ----

// What a run came to, for counting that random words reach every outcome.
struct Outcome {
  std::string out;
  int digits = 0;                 // last + 1
  bool unchanged = false;         // the number is written as read
  bool raised_9_kept = false;     // a ":" is written
  bool wrapped = false;           // the cheapest cost wrapped below 0
  int dropped = 0;                // candidates whose walk needed a position left of the number
  bool none_below_start = false;  // no kept candidate cost less than 1000000000
};

// A signed 32-bit value from a wider one, modulo 2^32.
std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// majcost as a plain step-by-step reference on character codes, with 64-bit
// arithmetic cut to 32 bits after every step. `text` is the word as read,
// at most 100 characters.
Outcome reference(const std::string& text) {
  Outcome outcome;
  int word[101];
  std::fill(std::begin(word), std::end(word), 'x');  // never read past the zero byte
  for (std::size_t q = 0; q < text.size(); ++q) word[q] = static_cast<unsigned char>(text[q]);
  if (text.size() < 101) word[text.size()] = 0;
  int last = 0;
  std::int32_t best = 1000000000;
  for (int p = 0; p <= 99; ++p) {
    if (!(word[p] >= '0' && word[p] <= '9')) {
      last = p - 1;
      break;
    }
  }
  int chosen[100];
  for (int m = 0; m <= last; ++m) chosen[m] = word[m];  // kept when no candidate is cheap enough
  outcome.none_below_start = true;
  for (int p = 0; p <= last; ++p) {
    int work[100];
    for (int m = 0; m <= last; ++m) work[m] = word[m];
    const int target = word[p];
    int cnt = 0;
    for (int m = 0; m <= last; ++m)
      if (work[m] == target) cnt = cnt + 1;
    std::int32_t cost = 0, power = 1;
    bool kept = true;
    int m = last;
    while (cnt < (last + 1) / 2 + 1) {
      if (m < 0) {  // the walk went on left of the number
        kept = false;
        break;
      }
      if (work[m] == target) {
        // nothing changes at m
      } else if (work[m] < target) {
        cost = wrap(cost + std::int64_t{target - word[m]} * power);
        work[m] = target;
        cnt = cnt + 1;
      } else {
        if (m == 0) {  // the carry would go left of the number
          kept = false;
          break;
        }
        if (work[m - 1] == target) {
          // nothing changes at m
        } else {
          work[m - 1] = work[m - 1] + 1;
          cost = wrap(cost + std::int64_t{target - work[m] + 10} * power);
          work[m] = target;
          cnt = cnt + 1;
        }
      }
      if (work[m] == ':' && m > 0) {
        work[m] = '0';
        work[m - 1] = work[m - 1] + 1;
      }
      power = wrap(std::int64_t{power} * 10);
      m = m - 1;
    }
    if (!kept) {
      ++outcome.dropped;
      continue;
    }
    if (cost < best) {
      best = cost;
      for (int q = 0; q <= last; ++q) chosen[q] = work[q];
      outcome.none_below_start = false;
    }
  }
  for (int m = 0; m <= last; ++m) outcome.out += static_cast<char>(chosen[m]);
  outcome.digits = last + 1;
  outcome.unchanged = outcome.out == text.substr(0, static_cast<std::size_t>(last + 1));
  outcome.raised_9_kept = outcome.out.find(':') != std::string::npos;
  outcome.wrapped = best < 0;
  return outcome;
}

TEST(Majcost, ReferenceAgreesOnTheTable) {
  for (const auto& [word, out] : std::vector<std::pair<std::string, std::string>>{
           {"5", "5"},
           {"1000", "1000"},
           {"123", "131"},
           {"321", "322"},
           {"973", "977"},
           {"0091", "00:0"},
           {"12345", "12411"},
           {"54321", "54333"},
           {"1234567", "1235111"},
           {"342394", "343303"},
           {"12", "22"},
           {"21", "22"},
           {"0101", "0111"},
           {"123a", "131"},
           {"a12", ""},
           {"3323310033133133001", "3323310122222222222"},
           {"4868576867", "6668666867"},
           {"67677887677888766868777687886887", "67677887677888766868777687886887"},
           {repeat("12", 50), "1"}}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(reference(word).out, out);
  }
  EXPECT_TRUE(reference("3323310033133133001").wrapped);
  EXPECT_TRUE(reference("67677887677888766868777687886887").none_below_start);
}

// What may follow the number within the word: nothing mostly, else a
// character that ends the number and maybe more.
std::string random_tail(std::mt19937_64& random) {
  static const std::vector<std::string> tails = {"x",
                                                 "x9",
                                                 ":",
                                                 ":12",
                                                 "/",
                                                 "a5",
                                                 std::string("\0"
                                                             "7",
                                                             2),
                                                 "-",
                                                 "+3"};
  return random() % 4 == 0 ? tails[random() % tails.size()] : "";
}

// Random words against the reference, byte for byte: one character per
// digit of the number (digits, or ":" for an unresolved raise), no line end.
// The words reach every way a run can go.
TEST(Majcost, MatchesTheReferenceOnRandomWords) {
  std::mt19937_64 random(11);
  int unchanged = 0, constructed = 0, kept_9 = 0, wrapped = 0, dropped = 0, none_below = 0, no_number = 0,
      with_tail = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string word =
        random() % 40 == 0 ? "" : harness::random_digit_word(random, harness::random_length(random, 100));
    const std::string tail = random_tail(random);
    word = (word + tail).substr(0, 100);
    if (word.empty()) word = "y";
    const Outcome expected = reference(word);
    SCOPED_TRACE(::testing::PrintToString(word));
    ASSERT_EQ(expected.out.size(), static_cast<std::size_t>(expected.digits));
    ASSERT_EQ(expected.out.find_first_not_of("0123456789:"), std::string::npos);
    // Up to nine digits nothing wraps, so a majority digit costs 0 and wins.
    int count[10] = {};
    for (int m = 0; m < expected.digits; ++m) ++count[word[m] - '0'];
    if (expected.digits <= 9 && *std::max_element(count, count + 10) > expected.digits / 2) {
      ASSERT_TRUE(expected.unchanged);
    }
    // Every word reaches the reference and the counts below; under an
    // emulator only a sample of them also starts the program.
    if (harness::kept_under_emulator(round, 2000)) {
      const harness::Result r = harness::run(harness::program("majcost"), word + (round % 2 == 0 ? "\n" : " 5"));
      ASSERT_EQ(r.out, expected.out);
      ASSERT_EQ(r.status, 0);
      ASSERT_EQ(r.err, "");
    }

    if (expected.digits == 0) {
      ++no_number;
      continue;
    }
    with_tail += static_cast<std::size_t>(expected.digits) < word.size();
    ++(expected.unchanged ? unchanged : constructed);
    kept_9 += expected.raised_9_kept;
    wrapped += expected.wrapped;
    dropped += expected.dropped > 0;
    none_below += expected.none_below_start;
  }
  EXPECT_GT(unchanged, 200);
  EXPECT_GT(constructed, 200);
  EXPECT_GT(kept_9, 10);
  EXPECT_GT(wrapped, 10);
  EXPECT_GT(dropped, 100);
  EXPECT_GT(no_number, 20);
  EXPECT_GT(with_tail, 200);
  std::printf(
      "unchanged %d, constructed %d, a \":\" kept %d, wrapped below 0 %d, some candidate dropped %d, "
      "none below the start cost %d, no number %d, a tail after the number %d\n",
      unchanged, constructed, kept_9, wrapped, dropped, none_below, no_number, with_tail);
}

// Long numbers of three neighbouring digit values, where every candidate
// raises high places: costs run past the start cost or wrap, and now and
// then no candidate is cheap enough and the number is written as read.
TEST(Majcost, MatchesTheReferenceWhereCostsRunHigh) {
  std::mt19937_64 random(13);
  int none_below = 0, wrapped = 0;
  for (int round = 0; round < 600; ++round) {
    const int low = harness::draw(random, 0, 7);
    const std::string values = {static_cast<char>('0' + low), static_cast<char>('1' + low),
                                static_cast<char>('2' + low)};
    const std::string word = harness::random_digits(random, harness::draw(random, 30, 60), values);
    const Outcome expected = reference(word);
    SCOPED_TRACE(word);
    const harness::Result r = harness::run(harness::program("majcost"), word);
    ASSERT_EQ(r.out, expected.out);
    ASSERT_EQ(r.status, 0);
    none_below += expected.none_below_start;
    wrapped += expected.wrapped;
  }
  EXPECT_GT(none_below, 3);
  EXPECT_GT(wrapped, 100);
  std::printf("none below the start cost %d, wrapped below 0 %d\n", none_below, wrapped);
}

}  // namespace
