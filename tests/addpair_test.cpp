// addpair end to end: sums, the 16-bit range checks on each store, the token
// and line rules it inherits from the runtime, and the error place that
// names the failing check's source line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

struct Case {
  const char* name;
  const char* input;
  const char* out;  // the result line, or "" after a stop
  int status;
};

TEST(Addpair, Table) {
  const std::vector<Case> table = {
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
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    harness::expect_checked(harness::run(harness::program("addpair"), c.input), c.out, c.status);  // checks in the main body
  }
}

TEST(Addpair, SumCheckPrintsExactlyFourLines) {
  auto result = harness::run(harness::program("addpair"), "32767 1");
  ASSERT_EQ(result.out.size(), std::string("Runtime error 201 at $XXXXXXXX\r\n  $XXXXXXXX\r\n  $XXXXXXXX\r\n\r\n").size());
  EXPECT_EQ(result.out.substr(0, 22), "Runtime error 201 at $");
}

TEST(Addpair, OutputThatCannotBeWrittenEndsWith101) {
  for (auto sink : {harness::Sink::full, harness::Sink::closed_pipe}) {
    auto result = harness::run(harness::program("addpair"), "1 2", {.sink = sink});
    EXPECT_EQ(result.status, 101);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.err, "");
  }
}

TEST(Addpair, ErrorPlaceNamesTheFailingCheck) {
  const std::string source = std::string(SUITE_SOURCE_DIR) + "/programs/addpair/addpair.cpp";
  const int sum_check = harness::line_holding(source, "range_check(sum");
  ASSERT_GT(sum_check, 0);
  auto result = harness::run(harness::program("addpair"), "32767 1");
  std::string own;
  harness::Stop stop;
  ASSERT_EQ(harness::parse_stop(result.out, &own, &stop), "");
  if (!harness::bundled()) {  // needs debug information
    EXPECT_EQ(harness::source_place(harness::program("addpair"), stop.place), "addpair.cpp:" + std::to_string(sum_check));
  }

  // The two stores' checks are other places.
  auto first = harness::run(harness::program("addpair"), "40000 0");
  auto second = harness::run(harness::program("addpair"), "0 40000");
  EXPECT_NE(first.out, result.out);
  EXPECT_NE(first.out, second.out);
}

}  // namespace
