// majcost end to end: exact output bytes, standard error and exit status.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

using harness::Case;
using harness::repeat;

void expect_runs(const std::vector<Case>& cases, const harness::Options& options = {}) {
  harness::expect_cases(harness::program("majcost"), cases, options);
}

const std::string too_long = "majcost: the word is longer than 100 characters\n";
const std::string no_word = "majcost: no word in the input\n";
const std::string cannot_read = "majcost: cannot read standard input\n";
const std::string cannot_write = "majcost: cannot write standard output\n";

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
      {"a zero byte ends the number", std::string("321\0" "9", 5), "322", 0, ""},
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
      {"no candidate below the start cost", "67677887677888766868777687886887",
       "67677887677888766868777687886887", 0, ""},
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

TEST(Majcost, AnUnreadableInputIsAFailure) {
  for (auto source : {harness::Source::closed, harness::Source::directory}) {
    harness::Options options;
    options.source = source;
    expect_runs({{"unreadable standard input", "", "", 1, cannot_read}}, options);
  }
}

TEST(Majcost, AFailedWriteIsAFailure) {
  for (auto sink : {harness::Sink::full, harness::Sink::closed_pipe}) {
    harness::Options options;
    options.sink = sink;
    expect_runs({{"unchanged", "1000", "", 1, cannot_write}, {"constructed", "0091", "", 1, cannot_write}},
                options);
  }
}

TEST(Majcost, EveryOutputKindWritesTheSameBytes) {
  for (auto sink : {harness::Sink::pipe, harness::Sink::terminal}) {
    harness::Options options;
    options.sink = sink;
    options.source = harness::Source::pipe;
    expect_runs({{"constructed", "0091\n", "00:0", 0, ""}}, options);
  }
}

// Random words: one character per digit of the number (digits, or ":" for an
// unresolved raise), and a number of up to nine digits with a majority digit
// comes back unchanged.
TEST(Majcost, KeepsItsOutputFormOnRandomWords) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    int digits = static_cast<int>(random() % 100);
    int values = 1 + static_cast<int>(random() % 10);
    std::string word;
    int count[10] = {};
    for (int i = 0; i < digits; ++i) {
      int digit = static_cast<int>(random() % values);
      word += static_cast<char>('0' + digit);
      ++count[digit];
    }
    if (random() % 4 == 0 || digits == 0) word += digits <= 98 ? "x9" : "x";
    bool majority = false;
    for (int c : count) majority = majority || c > digits / 2;
    SCOPED_TRACE(word);
    harness::Result r = harness::run(harness::program("majcost"), word + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.size(), static_cast<std::size_t>(digits));
    EXPECT_EQ(r.out.find_first_not_of("0123456789:"), std::string::npos);
    if (digits <= 9 && majority) {
      EXPECT_EQ(r.out, word.substr(0, digits));
    }
  }
}

}  // namespace
