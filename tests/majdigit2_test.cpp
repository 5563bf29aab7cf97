// SPDX-License-Identifier: 0BSD
// majdigit2 end to end: exact output bytes, standard error and exit status.

#include <gtest/gtest.h>

#include <algorithm>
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

// Runs the table rows against majdigit2, each row giving a label, the input, the expected output,
// the exit status and the expected standard error. The tables pin chosen edge cases under default
// or changed options, while the last test works out its own expected answers for random words and
// calls the harness directly.
void expect_runs(const std::vector<Case>& cases, const harness::Options& options = {}) {
  harness::expect_cases(harness::program("majdigit2"), cases, options);
}

// Compared as whole strings with standard error, so the line end at the end of each message
// counts.
const std::string not_a_digit = "majdigit2: the number holds a character that is not a digit\n";
const std::string too_long = "majdigit2: the number is longer than 104 digits\n";
const std::string no_number = "majdigit2: no number in the input\n";

TEST(Majdigit2, WritesTheWordWithAMajorityDigitAndZeroOtherwiseWithoutLineEnd) {
  // More than half is needed: in 1110 the third 1 already gives 3 > 2, in 01011 only the last
  // digit does, and 1100 stops at 2 of 4 and gives 0. Text after the first word is ignored, even
  // letters.
  expect_runs({
      {"one digit is always a majority", "7", "7", 0, ""},
      {"two equal digits", "11", "11", 0, ""},
      {"two of three", "121", "121", 0, ""},
      {"three zeros of four", "1000", "1000", 0, ""},
      {"majority reached before the end is still the whole word", "1110", "1110", 0, ""},
      {"majority reached at the last digit", "01011", "01011", 0, ""},
      {"a leading zero stays", "0010", "0010", 0, ""},
      {"no majority of two", "12", "0", 0, ""},
      {"two of four is not more than half", "1100", "0", 0, ""},
      {"all digits different", "9876", "0", 0, ""},
      {"two of five", "12123", "0", 0, ""},
      {"ten different digits", "0123456789", "0", 0, ""},
      {"line end after the word", "1000\n", "1000", 0, ""},
      {"CR LF after the word", "12\r\n", "0", 0, ""},
      {"white space before the word", " \t\n 55", "55", 0, ""},
      {"only the first word is read", "55 123", "55", 0, ""},
      {"the rest of the input is not looked at", "12 abc", "0", 0, ""},
  });
}

TEST(Majdigit2, HoldsNumbersOfUpTo104Digits) {
  // The limit counts the word alone, not the white space around it. With 104 digits half is 52, so
  // 52 ones give 0 and 53 give the word back. A letter as character 105 is reported as too long,
  // not as a wrong character.
  expect_runs({
      {"104 equal digits", repeat("7", 104), repeat("7", 104), 0, ""},
      {"104 digits, half of them 1", repeat("12", 52), "0", 0, ""},
      {"104 digits, 53 of them 1", "1" + repeat("12", 51) + "1", "1" + repeat("12", 51) + "1", 0, ""},
      {"104 digits then a line end", repeat("12", 52) + "\n", "0", 0, ""},
      {"105 digits", repeat("1", 105), "", 1, too_long},
      {"105 digits after white space", "  " + repeat("12", 52) + "3\n", "", 1, too_long},
      {"104 digits and a letter", repeat("1", 104) + "x", "", 1, too_long},
  });
}

TEST(Majdigit2, RefusesInputThatIsNoNumber) {
  // The zero byte row passes its length, 4, since the string would otherwise end at that byte. Its
  // literal is split because \0 followed by 2 would be read as one octal escape.
  expect_runs({
      {"empty input", "", "", 1, no_number},
      {"only white space", " \n\t\r\n", "", 1, no_number},
      {"a letter after digits", "11a", "", 1, not_a_digit},
      {"a colon, one above 9", "1:2", "", 1, not_a_digit},
      {"a minus sign", "-5", "", 1, not_a_digit},
      {"a plus sign", "+7", "", 1, not_a_digit},
      {"a zero byte inside the word",
       std::string("11\0"
                   "2",
                   4),
       "", 1, not_a_digit},
      {"a byte above 127", "1\xb9", "", 1, not_a_digit},
  });
}

TEST(Majdigit2, AnyInputSourceGivesTheSameAnswer) {
  harness::Options pipe;
  pipe.source = harness::Source::pipe;
  expect_runs({{"through a pipe", "1231\n", "0", 0, ""}, {"majority through a pipe", "5", "5", 0, ""}}, pipe);
}

TEST(Majdigit2, EveryOutputKindWritesTheSameBytes) {
  // The pipe goes first, so its rows have run before the terminal's skip condition is reached.
  for (auto sink : {harness::Sink::pipe, harness::Sink::terminal}) {
    if (sink == harness::Sink::terminal) SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
    harness::Options options;
    options.sink = sink;
    expect_runs({{"the word written back", "121", "121", 0, ""}, {"the zero", "12", "0", 0, ""}}, options);
  }
}

// Random words against the rule itself: the word when one digit value fills
// more than half of the positions, else "0". The words reach both outcomes,
// and majorities just above half as well as ties at half.
TEST(Majdigit2, AnswersTheMajorityRuleOnRandomWords) {
  // The fixed seed gives the same generator sequence on each run, which keeps the count limits
  // below repeatable.
  std::mt19937_64 random(2024);
  int majorities = 0, halves = 0;
  for (int round = 0; round < 200; ++round) {
    const int length = harness::random_length(random, 104);
    const std::string word = harness::random_digit_word(random, length);
    int count[10] = {};
    for (char c : word) ++count[c - '0'];
    const int most = *std::max_element(std::begin(count), std::end(count));
    // Integer division still gives the strict rule for odd lengths: 3 of 5 passes as 3 > 2, and 2
    // of 5 does not.
    const bool majority = most > length / 2;
    majorities += majority;
    // Only even lengths can tie; without that check 2 of 5 would count as a half, since 5 / 2 is
    // 2.
    halves += length % 2 == 0 && most == length / 2;
    SCOPED_TRACE(word);
    harness::Result r = harness::run(harness::program("majdigit2"), word + "\n");
    EXPECT_EQ(r.out, majority ? word : "0");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
  // These limits fail the test if the 200 words lean too far to one outcome or hardly ever tie,
  // even when each answer matched.
  EXPECT_GT(majorities, 20);
  EXPECT_LT(majorities, 180);
  EXPECT_GT(halves, 5);
}

}  // namespace
