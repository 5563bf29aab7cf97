// SPDX-License-Identifier: 0BSD
// End-to-end tests of sortdown. Categories: the ordering; the "%i" number
// forms; failed reads and what follows them; counts the program refuses;
// output that cannot be written; random lists in mixed number forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

// Feeds input text to the sortdown program and compares what it prints and its exit status with
// expected text. The table tests hand rows to check_table, which starts one run per row and labels
// failures with the row's name. The random test builds its own input and takes the expected output
// from lines, as does the row that fills the list. A row that leaves out status expects 0.
struct Case {
  const char* name;
  std::string input;
  std::string out;
  int status = 0;
};

harness::Result run(const std::string& input) { return harness::run(harness::program("sortdown"), input); }

void check_table(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = run(c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    // A row has no field for the error text, so refused rows are checked here on output and status
    // alone; RefusalMessages compares the wording.
    if (c.status == 0) {
      EXPECT_EQ(r.err, "");
    }
  }
}

// One line per value, largest first.
std::string lines(std::vector<long long> values) {
  // The vector came in by value, so sorting it leaves the caller's list in input order. An empty
  // list gives an empty string, the output expected for a count of 0.
  std::sort(values.begin(), values.end(), std::greater<>());
  std::string out;
  for (long long v : values) out += std::to_string(v) + "\n";
  return out;
}

TEST(Sortdown, Ordering) {
  check_table({
      {"empty list", "0\n", ""},
      {"ascending input", "3\n1 2 3\n", "3\n2\n1\n"},
      {"repeated values", "4\n5 1 5 3\n", "5\n5\n3\n1\n"},
      {"negative after positive", "3\n-1 0 -5\n", "0\n-1\n-5\n"},
      {"one value per line, every blank kind", "3\r\n1\t\v\f\r\n2\n\n3", "3\n2\n1\n"},
      {"32-bit extremes", "3 -2147483648 2147483647 0", "2147483647\n0\n-2147483648\n"},
      {"tokens after the n-th ignored", "2 1 2 99 x", "2\n1\n"},
  });
}

TEST(Sortdown, NumberForms) {
  // In "08" the leading 0 selects octal and 8 is no octal digit, so one token fills two values. In
  // "3 -1 0Xg 6" the first 0 is the bare prefix, the second is the read that fails at g, and 6 is
  // never reached.
  check_table({
      {"octal after a leading 0", "1 010", "8\n"},
      {"hexadecimal, both cases of x", "2 0x1A 0X1a", "26\n26\n"},
      {"negative hexadecimal", "1 -0x10", "-16\n"},
      {"plus sign", "1 +7", "7\n"},
      {"08 is 0, then 8", "2 08", "8\n0\n"},
      {"count in hexadecimal", "0x3 1 2 3", "3\n2\n1\n"},
      {"count in octal", "011 1 2 3 4 5 6 7 8 9", "9\n8\n7\n6\n5\n4\n3\n2\n1\n"},
      {"hexadecimal extremes", "2 0x7fffffff -0x80000000", "2147483647\n-2147483648\n"},
      {"0x and a blank is 0, reading goes on", "3 0x 5 6", "6\n5\n0\n"},
      {"0X and a byte that is no hex digit is 0", "3 -1 0Xg 6", "0\n0\n-1\n"},
      {"0x at the end of the input", "2 -3 -0x", "0\n-3\n"},
  });
}

// A failed read leaves its value at 0 and every later read fails too.
TEST(Sortdown, FailedReads) {
  // The zeros left by failed reads are sorted with the rest, and the status stays 0. In "2 12abc
  // 5" the first read takes 12, the second fails at a, and 5 is not used.
  check_table({
      {"input ends early", "3\n7\n", "7\n0\n0\n"},
      {"token that is not a number", "3 4 x 9", "4\n0\n0\n"},
      {"token with a tail", "2 12abc 5", "12\n0\n"},
      {"lone sign stops the rest", "3 4 - 5", "4\n0\n0\n"},
      {"above 32 bits", "3 5 2147483648 9", "5\n0\n0\n"},
      {"below 32 bits", "3 5 -2147483649 9", "5\n0\n0\n"},
      {"hexadecimal above 32 bits", "3 5 0x100000000 9", "5\n0\n0\n"},
      {"beyond 64 bits", "3 5 99999999999999999999 9", "5\n0\n0\n"},
      {"failed value keeps 0, negatives sort below it", "3 -4 x", "0\n0\n-4\n"},
      {"sign then sign", "3 4 +-5 6", "4\n0\n0\n"},
      {"minus then plus", "3 4 -+5 6", "4\n0\n0\n"},
      {"sign at the end of the input", "2 4 -", "4\n0\n"},
  });
}

// Tokens far longer than any buffer: read as they arrive, with the same
// values and the same place where each read stops.
TEST(Sortdown, LongTokens) {
  // Leading zeros lengthen a token without changing its value: after them 17 is still octal 15,
  // and fF behind 0x is still 255.
  const std::string zeros(300000, '0');
  check_table({
      {"octal after many zeros", "2 " + zeros + "17 -" + zeros + "1", "15\n-1\n"},
      {"hexadecimal after many zeros", "1 0x" + zeros + "fF", "255\n"},
      {"many zeros, then an octal stop", "2 " + zeros + "8", "8\n0\n"},
      {"long value beyond 64 bits", "2 5 " + std::string(300000, '9') + " 7", "5\n0\n"},
      {"long count", zeros + "3 1 2 3", "3\n2\n1\n"},
      {"long blanks", "2" + std::string(300000, ' ') + "1" + std::string(300000, '\n') + "2", "2\n1\n"},
  });
}

TEST(Sortdown, Counts) {
  std::vector<long long> full;
  std::mt19937 random(105);
  // The cast turns generator values from 2^31 up into negative ones, so the list mixes signs.
  for (int i = 0; i < 105; i++) full.push_back(static_cast<int>(random()));
  std::string full_input = "105\n";
  for (long long v : full) full_input += std::to_string(v) + " ";
  // Unlike a failed value, which becomes 0, a count that cannot be read ends the run with status 1
  // and no output. The limit lies between 105 and 106.
  check_table({
      {"105 values fill the list", full_input, lines(full)},
      {"negative count is an empty list", "-3 1 2 3", ""},
      {"count of 106 refused", "106 1 2 3", "", 1},
      {"count of 2^31 refused", "2147483648 1 2", "", 1},
      {"empty input", "", "", 1},
      {"blanks only", " \n\t", "", 1},
      {"count not a number", "x 1 2", "", 1},
  });
}

TEST(Sortdown, RefusalMessages) {
  // The input holds no values at all, so the count is refused before any is needed.
  EXPECT_EQ(run("106").err, "sortdown: more than 105 numbers\n");
  EXPECT_EQ(run("").err, "sortdown: cannot read the count\n");
  EXPECT_EQ(run("x").err, "sortdown: cannot read the count\n");
}

// Random lists, each value written in one of the "%i" forms.
TEST(Sortdown, RandomListsInMixedForms) {
  std::mt19937 random(2024);
  for (int round = 0; round < 50; round++) {
    // Gives 0 to 105, both the empty and the full list included.
    int n = static_cast<int>(random() % 106);
    std::vector<long long> values;
    std::string input = std::to_string(n) + "\n";
    for (int i = 0; i < n; i++) {
      // Odd rounds span the 32-bit range; even rounds stay within -20 to 20, where any list longer
      // than 41 must repeat a value.
      long long v = round % 2 ? static_cast<int>(random()) : static_cast<int>(random() % 41) - 20;
      values.push_back(v);
      // Negating after the conversion to unsigned gives the absolute value: -5 wraps to 2^64 - 5,
      // and its negation is 5.
      unsigned long long magnitude = v < 0 ? -static_cast<unsigned long long>(v) : v;
      char text[32];
      const char* sign = v < 0 ? "-" : random() % 2 ? "+" : "";
      // The sign goes before the prefix, so -9 may be written -9, -011 or -0x9.
      switch (random() % 3) {
        case 0: std::snprintf(text, sizeof text, "%s%llu", sign, magnitude); break;
        case 1: std::snprintf(text, sizeof text, "%s0%llo", sign, magnitude); break;
        default: std::snprintf(text, sizeof text, "%s0x%llx", sign, magnitude); break;
      }
      input += text;
      // Without a blank after each value, the digits of neighbouring values would run together.
      input += " \n\t"[random() % 3];
    }
    SCOPED_TRACE(input);
    auto r = run(input);
    EXPECT_EQ(r.out, lines(values));
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
