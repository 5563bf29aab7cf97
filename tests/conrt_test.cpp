// The checked console runtime through its real input/output path, driven by
// small fixture programs:
//   tokens: a count, then that many tokens, each echoed on a line of its own;
//   lines:  four statements "read_int, read_ln", each echoed;
//   stops:  a mode and an argument that choose how the program stops.
// Categories: token syntax (values and failures), blanks and the end of the
// input, buffer boundaries, line handling, output, the stop message and its
// back-trace, processor faults, failing output and input, terminal output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect.hpp"

namespace {

using harness::Options;
using harness::Sink;
using harness::Source;

struct Case {
  const char* name;
  std::string input;
  std::string out;  // everything the program itself writes
  int stop;         // 0 for a normal end, else the run-time error number
};

std::string lines_of(std::initializer_list<const char*> values) {
  std::string all;
  for (const char* v : values) all += std::string(v) + "\r\n";
  return all;
}

void expect_run(const std::string& program, const Case& c, const Options& options = {}) {
  SCOPED_TRACE(c.name);
  harness::expect_checked(harness::run(program, c.input, options), c.out, c.stop, -1);
}

TEST(Tokens, ValuesOfEachForm) {
  const std::vector<std::pair<std::string, const char*>> table = {
      {"  -17", "-17"}, {"+5", "5"}, {"007", "7"}, {"-0", "0"}, {"$1F", "31"}, {"0x1f", "31"},
      {"0X1F", "31"}, {"%101", "5"}, {"&17", "15"}, {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"}, {"$FFFFFFFF", "-1"}, {"$80000000", "-2147483648"}, {"-$1", "-1"},
      {"-$FFFFFFFF", "1"}, {"-0x10", "-16"}, {"$ff", "255"}, {"%11111111111111111111111111111111", "-1"},
      {"&37777777777", "-1"}, {"0", "0"}, {"0000000000000000000000000000000000000000042", "42"},
      {"+$7FFFFFFF", "2147483647"}, {"-%0", "0"},
  };
  for (const auto& [token, value] : table)
    expect_run(harness::fixture("tokens"), {token.c_str(), "1 " + token, lines_of({value}), 0});
}

TEST(Tokens, MalformedOrTooLargeStopWith106) {
  const std::vector<std::string> table = {
      "2147483648", "-2147483649", "$100000000", "+2147483648", "-", "+", "$", "0x", "-%", "&",
      "12a", "1.5", "0x1G", "%102", "&8", "1-", "3,4", "12abc", "$-1", "--1", "+-5", "x", "0x-1",
      "5\xC8", "5\x7F", "99999999999999999999999",
  };
  for (const auto& token : table) expect_run(harness::fixture("tokens"), {token.c_str(), "2 4 " + token + " 9", "4\r\n", 106});
}

TEST(Tokens, BlanksEndOfInputAndBufferBoundaries) {
  const std::string ones(300, '1');
  const std::vector<Case> table = {
      {"form feed is a blank", "2 5\f6", lines_of({"5", "6"}), 0},
      {"every control byte is a blank", std::string("3\0015\t\v\r\n6\0\0377", 11), lines_of({"5", "6", "7"}), 0},
      {"no final line end", "1 42", lines_of({"42"}), 0},
      {"empty input reads 0", "", "", 0},
      {"end of input reads 0 again and again", "3 1", lines_of({"1", "0", "0"}), 0},
      {"Ctrl-Z ends the input for good", "3 5 \x1a 6", lines_of({"5", "0", "0"}), 0},
      {"Ctrl-Z right after a token", "2 5\x1a" "6", lines_of({"5", "0"}), 0},
      {"a run of 300 digits: the first 255 fail", "1 " + ones, "", 106},
      {"a 255-byte token, then the rest", "2 " + std::string(254, '0') + "12", lines_of({"1", "2"}), 0},
      {"a token across a buffer refill", "1" + std::string(300, ' ') + "123456789", lines_of({"123456789"}), 0},
      {"a token ending exactly at a buffer end", std::string("1") + std::string(252, ' ') + "777",
       lines_of({"777"}), 0},
      {"a minimum width never pads", "1 -2147483648", lines_of({"-2147483648"}), 0},
  };
  for (const auto& c : table) expect_run(harness::fixture("tokens"), c);
}

TEST(Tokens, LongOutputPassesThroughEveryBuffer) {
  std::string input = "500", out;
  for (int i = 0; i < 500; ++i) {
    input += " " + std::to_string(i * 7919 - 1000000);
    out += std::to_string(i * 7919 - 1000000) + "\r\n";
  }
  expect_run(harness::fixture("tokens"), {"file", input, out, 0});
  expect_run(harness::fixture("tokens"), {"pipe", input, out, 0}, {.source = Source::pipe, .sink = Sink::pipe});
}

TEST(ReadLn, DiscardsTheRestOfTheLine) {
  const std::vector<Case> table = {
      {"LF", "5 6 7\n8\n", lines_of({"5", "8", "0", "0"}), 0},
      {"CR LF", "5 6 7\r\n8 x\r\n9\r\n10", lines_of({"5", "8", "9", "10"}), 0},
      {"a lone CR ends the line", "1 a\r2 b\r3 c\r4", lines_of({"1", "2", "3", "4"}), 0},
      {"CR CR: the line ends at the first CR", "1\r\rjunk\n", "1\r\n", 106},
      {"the rest of a line is never read", "1 x\n2 $$$\n3 1.5\n4 -\n", lines_of({"1", "2", "3", "4"}), 0},
      {"a token on the next line is not discarded", "1\n2\n3\n4\n", lines_of({"1", "2", "3", "4"}), 0},
      {"Ctrl-Z stops the discarding and stays", "1 a\x1a 2\n3\n", lines_of({"1", "0", "0", "0"}), 0},
      {"end of input inside the rest", "1 abc", lines_of({"1", "0", "0", "0"}), 0},
      {"long rest across refills", "1 " + std::string(600, 'x') + "\n2\n3\n4\n", lines_of({"1", "2", "3", "4"}), 0},
  };
  for (const auto& c : table) expect_run(harness::fixture("lines"), c);
}

TEST(Stop, MessageFollowsTheProgramsOwnOutput) {
  const std::vector<Case> table = {
      {"after a line end", "5 1", "7\r\n", 201},
      {"continuing a line without a line end", "6 1", "7", 201},
      {"addition overflow", "7 1", "", 215},
      {"addition that fits", "7 0", "2147483647\r\n", 0},
      {"addition of a negative that fits", "7 -2147483647", "0\r\n", 0},
      {"subtraction overflow", "8 2", "", 215},
      {"subtraction that fits", "8 1", "-2147483648\r\n", 0},
      {"run_error with a number above 255", "9 300", "", 300},
  };
  for (const auto& c : table) expect_run(harness::fixture("stops"), c);
}

std::size_t trace_lines(const std::string& input, const Options& options = {}) {
  auto result = harness::run(harness::fixture("stops"), input, options);
  std::string own;
  harness::Stop stop;
  EXPECT_EQ(harness::parse_stop(result.out, &own, &stop), "") << result.out;
  EXPECT_EQ(stop.number, 201);
  return stop.trace.size();
}

TEST(Stop, BackTraceHasOneLinePerActiveRoutine) {
  EXPECT_EQ(trace_lines("5 1"), 1u);  // a check in the main body: main's return only
  EXPECT_EQ(trace_lines("4 0"), 2u);  // one procedure, then main
  EXPECT_EQ(trace_lines("4 3"), 5u);
  EXPECT_EQ(trace_lines("4 255"), 257u);
  EXPECT_EQ(trace_lines("4 1000"), 257u);                          // at most 257 lines
  EXPECT_EQ(trace_lines("4 20", {.sink = Sink::terminal}), 9u);    // at most 9 on a terminal
  EXPECT_EQ(trace_lines("4 3", {.sink = Sink::terminal}), 5u);
}

TEST(Stop, RecursionRepeatsTheSameReturnAddress) {
  auto result = harness::run(harness::fixture("stops"), "4 3");
  std::string own;
  harness::Stop stop;
  ASSERT_EQ(harness::parse_stop(result.out, &own, &stop), "");
  ASSERT_EQ(stop.trace.size(), 5u);
  EXPECT_EQ(stop.trace[0], stop.trace[1]);
  EXPECT_EQ(stop.trace[1], stop.trace[2]);
  EXPECT_NE(stop.trace[2], stop.trace[3]);  // the outermost procedure returns into main
}

TEST(Stop, MessageIsTheSameFromRunToRun) {
  auto first = harness::run(harness::fixture("stops"), "4 2");
  auto second = harness::run(harness::fixture("stops"), "4 2");
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(harness::run(harness::fixture("stops"), "5 1").out, harness::run(harness::fixture("stops"), "6 1").out);
}

TEST(Stop, ProcessorFaults) {
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers take these signals over";
#endif
  const std::vector<Case> table = {
      {"invalid memory access", "1 0", "", 216},
      {"division by zero", "2 0", "", 200},
      {"stack overflow", "3 2000000000", "", 202},
  };
  for (const auto& c : table) expect_run(harness::fixture("stops"), c);
  // A deep recursion that fits is no fault.
  expect_run(harness::fixture("stops"), {"deep but within the stack", "3 1000", "1000\r\n", 0});
}

TEST(FailingOutput, EndsWith101) {
  struct Sinkcase {
    const char* name;
    std::string program, input;
    Sink sink;
  };
  std::string many = "300";
  for (int i = 0; i < 300; ++i) many += " 123456";
  const std::vector<Sinkcase> table = {
      {"normal end, full disk", harness::fixture("tokens"), "1 5", Sink::full},
      {"normal end, reader gone", harness::fixture("tokens"), "1 5", Sink::closed_pipe},
      {"inside a write statement, full disk", harness::fixture("tokens"), many, Sink::full},
      {"inside a write statement, reader gone", harness::fixture("tokens"), many, Sink::closed_pipe},
      {"a stop's message cannot be written either", harness::fixture("stops"), "5 1", Sink::full},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    auto result = harness::run(c.program, c.input, {.sink = c.sink});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, c.program == harness::fixture("stops") ? 201 : 101);
  }
  // Nothing to write at the end: nothing can fail.
  EXPECT_EQ(harness::run(harness::fixture("tokens"), "", {.sink = Sink::full}).status, 0);
}

TEST(FailingInput, StopsWithTheSystemErrorNumber) {
  struct Sourcecase {
    const char* name;
    Source source;
    int number;
  };
  const std::vector<Sourcecase> table = {
      {"standard input is a directory", Source::directory, 21},  // EISDIR
      {"standard input is closed", Source::closed, 9},           // EBADF
  };
  for (const auto& c : table) expect_run(harness::fixture("tokens"), {c.name, "", "", c.number}, {.source = c.source});
}

TEST(Terminal, OutputIsWrittenOutAtEveryStatementEnd) {
  harness::Terminal terminal(harness::fixture("lines"));
  terminal.send("5 6\n");
  EXPECT_EQ(terminal.read(3, std::chrono::seconds(10)), "5\r\n");
  terminal.send("-7\n");
  EXPECT_EQ(terminal.read(4, std::chrono::seconds(10)), "-7\r\n");
  terminal.close_input();
  std::string rest;
  EXPECT_EQ(terminal.finish(&rest), 0);
  EXPECT_EQ(rest, "0\r\n0\r\n");
}

}  // namespace
