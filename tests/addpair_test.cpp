// SPDX-License-Identifier: 0BSD
// addpair end to end: sums, the 16-bit range checks on each store with both
// bounds of each, the token and line rules it inherits from the runtime, and
// the error place of every kind of stop, which names the failing check's
// source line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect.hpp"

namespace {

using harness::CheckedCase;

TEST(Addpair, Table) {
  const std::vector<CheckedCase> table = {
      {"sum", "100 200\n", "300\r\n", 0},
      {"negative sum", "-7 3", "-4\r\n", 0},
      {"largest", "32767 0", "32767\r\n", 0},
      {"smallest", "-32768 0", "-32768\r\n", 0},
      {"sum too large", "32767 1", "", 201},
      {"sum too small", "-32768 -1", "", 201},
      {"first number too large", "40000 0", "", 201},
      {"first number too small", "-32769 x", "", 201},  // the second token is never read
      {"second number too large", "0 32768", "", 201},
      {"$FFFF is 65535", "$FFFF 0", "", 201},
      {"-$8000 is -32768", "-$8000 0", "-32768\r\n", 0},
      {"$7FFF is 32767", "$7FFF 0", "32767\r\n", 0},
      {"empty input", "", "0\r\n", 0},
      {"a single number", "5", "5\r\n", 0},
      {"two lines", "5\n6\n", "11\r\n", 0},
      {"rest of the second line is never looked at", "5\n6 junk\n", "11\r\n", 0},
      {"nothing after that line is read", "5 6\nnot a number\n", "11\r\n", 0},
      {"malformed second number", "5 2x", "", 106},
      {"beyond 32 bits", "2147483648 0", "", 106},
      {"beyond 32 bits is 106, not 201", "99999999999 0", "", 106},
  };
  harness::expect_checked_cases(harness::program("addpair"), table);  // checks in the main body
}

// Each store's check at both of its bounds and one past each: the limits
// pass, one past stops, whatever the other number is.
TEST(Addpair, EachStoreCheckedOnBothSides) {
  const std::vector<CheckedCase> table = {
      {"A at the top", "32767 -1", "32766\r\n", 0},
      {"A one past the top", "32768 -1", "", 201},
      {"A at the bottom", "-32768 1", "-32767\r\n", 0},
      {"A one past the bottom", "-32769 1", "", 201},
      {"B at the top", "-1 32767", "32766\r\n", 0},
      {"B one past the top", "-1 32768", "", 201},
      {"B at the bottom", "1 -32768", "-32767\r\n", 0},
      {"B one past the bottom", "1 -32769", "", 201},
      {"the sum at the top", "16384 16383", "32767\r\n", 0},
      {"the sum one past the top", "16384 16384", "", 201},
      {"the sum at the bottom", "-16384 -16384", "-32768\r\n", 0},
      {"the sum one past the bottom", "-16384 -16385", "", 201},
      {"the widest sum: both at the bottom", "-32768 -32768", "", 201},
  };
  harness::expect_checked_cases(harness::program("addpair"), table);
}

TEST(Addpair, SumCheckPrintsExactlyFourLines) {
  auto result = harness::run(harness::program("addpair"), "32767 1");
  ASSERT_EQ(result.out.size(),
            std::string("Runtime error 201 at $XXXXXXXX\r\n  $XXXXXXXX\r\n  $XXXXXXXX\r\n\r\n").size());
  EXPECT_EQ(result.out.substr(0, 22), "Runtime error 201 at $");
}

// Every check that can stop addpair, each at its own line: a check that went
// missing would let the stop happen at a later one.
TEST(Addpair, ErrorPlaceNamesTheFailingCheck) {
  const harness::SourceLines source("addpair");
  const std::string store_check = "range_check(value, -32768, 32767)";
  // The first buffer ends with the blank after B: read_ln's refill is the
  // second read.
  const std::string full_buffer = "1" + std::string(253, ' ') + "2 \n";
  harness::expect_stops(source,
                        {
                            {"A beyond 16 bits", "40000 0", 201, source.at(store_check, 1)},
                            {"A below 16 bits", "-32769 0", 201, source.at(store_check, 1)},
                            {"B beyond 16 bits", "0 40000", 201, source.at(store_check, 2)},
                            {"B below 16 bits", "0 -32769", 201, source.at(store_check, 2)},
                            {"the sum", "32767 1", 201, source.at("range_check(sum")},
                            {"A malformed", "x 0", 106, source.after("read_int(value)", 1)},
                            {"B malformed", "0 x", 106, source.after("read_int(value)", 2)},
                            {"the first read fails", "1 2\n", 5, source.after("read_int(value)", 1), {.fail_call = 1}},
                            {"the refill before B fails",
                             "1" + std::string(255, ' ') + "2\n",
                             5,
                             source.after("read_int(value)", 2),
                             {.fail_call = 2}},
                            {"read_ln's refill fails", full_buffer, 5, source.after("read_ln()"), {.fail_call = 2}},
                            {"the write-out of the line on a terminal fails",
                             "1 2\n",
                             101,
                             source.after("write_ln()"),
                             {.sink = harness::Sink::terminal, .fail_call = 2}},
                        });

  // The two stores' checks are other places.
  auto result = harness::run(harness::program("addpair"), "32767 1");
  auto first = harness::run(harness::program("addpair"), "40000 0");
  auto second = harness::run(harness::program("addpair"), "0 40000");
  EXPECT_NE(first.out, result.out);
  EXPECT_NE(first.out, second.out);
}

}  // namespace
