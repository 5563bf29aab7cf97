// SPDX-License-Identifier: 0BSD
// majdigit end to end: exact output bytes, standard error and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
  harness::expect_cases(harness::program("majdigit"), cases, options);
}

const std::string not_a_digit = "majdigit: the number holds a character that is not a digit\n";
const std::string too_long = "majdigit: the number is longer than 104 digits\n";
const std::string no_number = "majdigit: no number in the input\n";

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
      {"a zero byte inside the word",
       std::string("1\0"
                   "2",
                   3),
       "", 1, not_a_digit},
  });
}

TEST(Majdigit, EveryOutputKindWritesTheSameBytes) {
  for (auto sink : {harness::Sink::pipe, harness::Sink::terminal}) {
    if (sink == harness::Sink::terminal) SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
    harness::Options options;
    options.sink = sink;
    options.source = harness::Source::pipe;
    expect_runs({{"the word written back", "121", "121", 0, ""}, {"a constructed number", "1092", "11101\n", 0, ""}},
                options);
  }
}

// ---- The literal reference ----

// What a run came to, for counting that random words reach every outcome.
struct Outcome {
  std::string out;
  bool echoed = false;              // the word had a majority digit
  int found_at = 0;                 // the search position whose trial passed: len for the cell after the number
  int target = 0;                   // pocetni
  bool raised_to_10 = false;        // a cell is written as "10"
  bool filled_to_majority = false;  // the fill's counter passed n
};

// majdigit as a plain step-by-step reference, with the digit-array
// procedures, on its own cells: `c` is the word as read.
class Reference {
 public:
  explicit Reference(const std::string& c) : c_(c) {}

  Outcome run() {
    Outcome outcome;
    bool ok = true;
    len = static_cast<int>(c_.size());
    n = len / 2;
    int i;
    for (i = 0; i < len; ++i) {
      a[i] = c_[i] - '0';
      a1[i] = a[i];
      br[a[i]] = br[a[i]] + 1;
      if (br[a[i]] > n) {
        for (int j = 0; j < len; ++j) outcome.out += c_[j];
        outcome.echoed = true;
        return outcome;
      }
    }
    i = len;
    while (i >= 0) {
      postavi(i);
      for (;;) {
        if (a[i] > 9) break;
        a[i] = a[i] + 1;
        for (int j = 0; j <= len - 1; ++j) {
          if (proveri(j) == 1) {
            pocetni = a[j];
            outcome.found_at = i;
            i = -50;
            ok = false;
            break;
          }
        }
        if (!ok) break;
      }
      if (i > -25) postavi2();
      i = i - 1;
    }
    for (i = len - 1; i >= 0; --i) {
      if (a[i] < pocetni) {
        a[i] = pocetni;
        br[pocetni] = br[pocetni] + 1;
      }
      if (br[pocetni] > n) {
        outcome.filled_to_majority = true;
        break;
      }
    }
    outcome.out = print();
    outcome.target = pocetni;
    outcome.raised_to_10 = std::find(a, a + len, 10) != a + len;
    return outcome;
  }

 private:
  int proveri(int x) {
    int br2 = 0;
    for (int i = 0; i <= x; ++i)
      if (a[i] == a[x]) br2 = br2 + 1;
    for (int i = x + 1; i <= len - 1; ++i) {
      if (a[i] <= a[x]) br2 = br2 + 1;
      if (br2 > n) return 1;
    }
    return 0;
  }

  std::string print() {
    std::string out;
    for (int i = 0; i <= len - 1; ++i) out += std::to_string(a[i]);
    return out + "\n";
  }

  void postavi(int x) {
    for (int i = x + 1; i <= len - 1; ++i) a[i] = 0;
  }

  void postavi2() {
    for (int j = 0; j <= len - 1; ++j) a[j] = a1[j];
  }

  std::string c_;
  int br[11] = {}, a[105] = {}, a1[105] = {}, len = 0, n = 0, pocetni = 0;
};

Outcome reference(const std::string& word) { return Reference(word).run(); }

TEST(Majdigit, ReferenceAgreesOnTheTable) {
  for (const auto& [word, out] :
       std::vector<std::pair<std::string, std::string>>{{"5", "5"},
                                                        {"1000", "1000"},
                                                        {"12", "22\n"},
                                                        {"21", "22\n"},
                                                        {"123", "131\n"},
                                                        {"9123", "9199\n"},
                                                        {"3123", "3133\n"},
                                                        {"1231", "1301\n"},
                                                        {"1092", "11101\n"},
                                                        {"0091", "00100\n"},
                                                        {"0012", "0020\n"},
                                                        {repeat("12", 52), repeat("12", 51) + "22\n"}}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(reference(word).out, out);
  }
}

// Random words against the reference, byte for byte. A word with a majority
// digit comes back as it stands; any other gives digit cells (a raised cell
// as "10") and one line end. The words reach every way a run can go.
TEST(Majdigit, MatchesTheReferenceOnRandomWords) {
  std::mt19937_64 random(7);
  int echoed = 0, after_the_number = 0, inside = 0, at_first = 0, tens = 0, target_0 = 0, short_fill = 0, full_fill = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string word = harness::random_digit_word(random, harness::random_length(random, 104));
    const Outcome expected = reference(word);
    SCOPED_TRACE(word);
    if (expected.echoed) {
      ASSERT_EQ(expected.out, word);
    } else {
      ASSERT_GE(expected.out.size(), word.size() + 1);
      ASSERT_EQ(expected.out.find('\n'), expected.out.size() - 1);
      ASSERT_EQ(expected.out.find_first_not_of("0123456789\n"), std::string::npos);
    }
    // Every word reaches the reference and the counts below; under an
    // emulator only a sample of them also starts the program.
    if (harness::kept_under_emulator(round, 1500)) {
      const harness::Result r = harness::run(harness::program("majdigit"), word + (round % 3 == 0 ? "\n" : ""));
      ASSERT_EQ(r.out, expected.out);
      ASSERT_EQ(r.status, 0);
      ASSERT_EQ(r.err, "");
    }

    const int len = static_cast<int>(word.size());
    if (expected.echoed) {
      ++echoed;
      continue;
    }
    ++(expected.found_at == len ? after_the_number : expected.found_at == 0 ? at_first : inside);
    tens += expected.raised_to_10;
    target_0 += expected.target == 0;
    ++(expected.filled_to_majority ? full_fill : short_fill);
  }
  EXPECT_GT(echoed, 300);
  EXPECT_GT(after_the_number, 250);
  EXPECT_GT(inside, 100);
  EXPECT_GT(at_first, 15);
  EXPECT_GT(tens, 12);
  EXPECT_GT(target_0, 25);
  EXPECT_GT(short_fill, 40);
  EXPECT_GT(full_fill, 300);
  std::printf(
      "echoed %d, found after the number %d, inside %d, at position 0 %d; a 10 written %d, target 0 %d, "
      "fill short of a majority %d, to a majority %d\n",
      echoed, after_the_number, inside, at_first, tens, target_0, short_fill, full_fill);
}

}  // namespace
