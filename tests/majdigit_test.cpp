// majdigit end to end: exact output bytes, standard error and exit status.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

using harness::Case;
using harness::repeat;

void expect_runs(const std::vector<Case>& cases, const harness::Options& options = {}) {
  harness::expect_cases(harness::program("majdigit"), cases, options);
}

const std::string not_a_digit = "majdigit: the number holds a character that is not a digit\n";
const std::string too_long = "majdigit: the number is longer than 104 digits\n";
const std::string no_number = "majdigit: no number in the input\n";
const std::string cannot_read = "majdigit: cannot read standard input\n";
const std::string cannot_write = "majdigit: cannot write standard output\n";

TEST(Majdigit, WritesAWordWithAMajorityDigitBackWithoutLineEnd) {
  expect_runs({
      {"one digit", "5", "5", 0, ""},
      {"three zeros of four", "1000", "1000", 0, ""},
      {"two of three", "121", "121", 0, ""},
      {"majority reached before the end", "99909", "99909", 0, ""},
      {"line end after the word", "1000\n", "1000", 0, ""},
      {"only the first word is read", "55 12", "55", 0, ""},
  });
}

TEST(Majdigit, ConstructsARaisedNumberWithALineEnd) {
  expect_runs({
      // Only position 0 passes, once raised to 2 with the last cell cleared.
      {"12", "12", "22\n", 0, ""},
      // The digits as read already pass in the trials after the number.
      {"21", "21", "22\n", 0, ""},
      {"123", "123", "131\n", 0, ""},
      {"9123", "9123", "9199\n", 0, ""},
      {"3123", "3123", "3133\n", 0, ""},
      // The fill's counter still holds the input's last 1, so it stops early
      // and the written digits have no majority.
      {"1231", "1231", "1301\n", 0, ""},
      // A 9 raised to 10 stays 10 and is written as two characters.
      {"1092", "1092", "11101\n", 0, ""},
      {"0091", "0091", "00100\n", 0, ""},
      {"0099", "0099", "00100\n", 0, ""},
      // Target 1 from position 0; the fill raises the cleared last cell only.
      {"09", "09", "11\n", 0, ""},
      // Position 0 passes once position 2 is raised to 2 and the last cell
      // cleared; a target of 0 raises no cell, so those cells are written.
      {"target 0", "0012", "0020\n", 0, ""},
      {"white space around the word", "\n  12\r\n", "22\n", 0, ""},
      {"only the first word is read", "12 55555", "22\n", 0, ""},
  });
}

TEST(Majdigit, UsesTheCellAfterA104DigitNumber) {
  // Position 1 passes on the digits as read (the 2 counts every later cell),
  // so the target is 2 and the fill raises the second-to-last cell.
  expect_runs({
      {"104 digits, no majority", repeat("12", 52), repeat("12", 51) + "22\n", 0, ""},
      {"104 digits, majority", repeat("1", 53) + repeat("2", 51), repeat("1", 53) + repeat("2", 51), 0, ""},
      {"105 digits", repeat("1", 105), "", 1, too_long},
      {"104 digits and a letter", repeat("12", 52) + "x", "", 1, too_long},
  });
}

TEST(Majdigit, RefusesInputThatIsNoNumber) {
  expect_runs({
      {"empty input", "", "", 1, no_number},
      {"only white space", "\n \t ", "", 1, no_number},
      {"a letter after digits", "12a", "", 1, not_a_digit},
      {"a letter after a majority", "111a", "", 1, not_a_digit},
      {"a colon, one above 9", ":12", "", 1, not_a_digit},
      {"a minus sign", "-12", "", 1, not_a_digit},
      {"a zero byte inside the word", std::string("1\0" "2", 3), "", 1, not_a_digit},
  });
}

TEST(Majdigit, AnUnreadableInputIsAFailure) {
  for (auto source : {harness::Source::closed, harness::Source::directory}) {
    harness::Options options;
    options.source = source;
    expect_runs({{"unreadable standard input", "", "", 1, cannot_read}}, options);
  }
}

TEST(Majdigit, AFailedWriteIsAFailure) {
  for (auto sink : {harness::Sink::full, harness::Sink::closed_pipe}) {
    harness::Options options;
    options.sink = sink;
    expect_runs({{"the word written back", "121", "", 1, cannot_write},
                 {"a constructed number", "1092", "", 1, cannot_write}},
                options);
  }
}

TEST(Majdigit, EveryOutputKindWritesTheSameBytes) {
  for (auto sink : {harness::Sink::pipe, harness::Sink::terminal}) {
    harness::Options options;
    options.sink = sink;
    options.source = harness::Source::pipe;
    expect_runs({{"the word written back", "121", "121", 0, ""}, {"a constructed number", "1092", "11101\n", 0, ""}},
                options);
  }
}

// Random words: a word with a majority digit comes back as it stands; any
// other gives digit cells (a raised cell as "10") and one line end, at least
// as many characters as the word has digits.
TEST(Majdigit, KeepsItsOutputFormOnRandomWords) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    int length = 1 + static_cast<int>(random() % 104);
    int values = 1 + static_cast<int>(random() % 10);
    std::string word;
    int count[10] = {};
    for (int i = 0; i < length; ++i) {
      int digit = static_cast<int>(random() % values);
      word += static_cast<char>('0' + digit);
      ++count[digit];
    }
    bool majority = false;
    for (int c : count) majority = majority || c > length / 2;
    SCOPED_TRACE(word);
    harness::Result r = harness::run(harness::program("majdigit"), word);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    if (majority) {
      EXPECT_EQ(r.out, word);
      continue;
    }
    ASSERT_GE(r.out.size(), word.size() + 1);
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    EXPECT_EQ(r.out.find_first_not_of("0123456789\n"), std::string::npos);
  }
}

}  // namespace
