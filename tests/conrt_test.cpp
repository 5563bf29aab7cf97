// SPDX-License-Identifier: 0BSD
// The checked console runtime through its real input/output path, driven by
// small fixture programs:
//   tokens: a count, then that many tokens, each echoed on a line of its own;
//   lines:  four statements "read_int, read_ln", each echoed;
//   stops:  a mode (tests/fixtures/stop_modes.hpp) and an argument that choose
//           how the program stops.
// Categories: token syntax (values and failures), blanks and the end of the
// input, buffer boundaries, line handling, output, the stop message and its
// back-trace, processor faults and signals sent by others, failing output and
// input (a full disk, a reader gone, the file-size limit), the system calls
// made, terminal output, reading on after an end of file typed at a terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "cases/conrt_tokens.hpp"
#include "expect.hpp"
#include "stop_modes.hpp"
#include "target.hpp"

namespace {

using harness::Options;
using harness::Sink;
using harness::Source;

using harness::CheckedCase;

std::string lines_of(std::initializer_list<const char*> values) {
  std::string all;
  for (const char* v : values) all += std::string(v) + "\r\n";
  return all;
}

// A fixture's runs: any number of back-trace lines.
void expect_run(const std::string& program, const CheckedCase& c, const Options& options = {}) {
  harness::expect_checked_cases(program, {c}, options, -1);
}

void expect_runs(const std::string& program, const std::vector<CheckedCase>& cases, const Options& options = {}) {
  harness::expect_checked_cases(program, cases, options, -1);
}

// The shared token table (cases/conrt_tokens.hpp), each token after two blanks.
TEST(Tokens, ValuesOfEachForm) {
  for (const auto& [token, value] : conrt_tokens::values())
    expect_run(harness::fixture("tokens"),
               {token.c_str(), "1  " + token, lines_of({std::to_string(value).c_str()}), 0});
}

TEST(Tokens, MalformedOrTooLargeStopWith106) {
  for (const auto& token : conrt_tokens::refused())
    expect_run(harness::fixture("tokens"), {token.c_str(), "2 4 " + token + " 9", "4\r\n", 106});
}

TEST(Tokens, BlanksEndOfInputAndBufferBoundaries) {
  const std::string ones(300, '1');
  const std::vector<CheckedCase> table = {
      {"form feed is a blank", "2 5\f6", lines_of({"5", "6"}), 0},
      {"every control byte is a blank", std::string("3\0015\t\v\r\n6\0\0377", 11), lines_of({"5", "6", "7"}), 0},
      {"no final line end", "1 42", lines_of({"42"}), 0},
      {"empty input reads 0", "", "", 0},
      {"end of input reads 0 again and again", "3 1", lines_of({"1", "0", "0"}), 0},
      {"Ctrl-Z ends the input for good", "3 5 \x1a 6", lines_of({"5", "0", "0"}), 0},
      {"Ctrl-Z right after a token",
       "2 5\x1a"
       "6",
       lines_of({"5", "0"}), 0},
      {"a run of 300 digits: the first 255 fail", "1 " + ones, "", 106},
      {"a 255-byte token, then the rest", "2 " + std::string(254, '0') + "12", lines_of({"1", "2"}), 0},
      {"a token across a buffer refill", "1" + std::string(300, ' ') + "123456789", lines_of({"123456789"}), 0},
      {"a token ending exactly at a buffer end", std::string("1") + std::string(252, ' ') + "777", lines_of({"777"}),
       0},
      {"a minimum width never pads", "1 -2147483648", lines_of({"-2147483648"}), 0},
  };
  expect_runs(harness::fixture("tokens"), table);
}

TEST(Tokens, LongTokensSplitByARefill) {
  // The input is read 256 bytes at a time; the token's first byte stands at
  // position `start` of the input, after the count and start - 1 blanks.
  const std::string zeros_then_42 = std::string(253, '0') + "42";  // 255 bytes
  struct Split {
    int start;
    std::string token, out;
  };
  const std::vector<Split> table = {
      {2, zeros_then_42, lines_of({"42", "7"})},
      {3, zeros_then_42, lines_of({"42", "7"})},
      {128, zeros_then_42, lines_of({"42", "7"})},
      {255, zeros_then_42, lines_of({"42", "7"})},               // one byte in the first buffer
      {256, zeros_then_42, lines_of({"42", "7"})},               // the token starts the second buffer
      {100, std::string(255, '0') + "5", lines_of({"0", "5"})},  // 256 bytes: two tokens
      {100, "-" + std::string(252, '0') + "1x", lines_of({"-1", "0"})},
      {200, "$" + std::string(246, '0') + "FFFFFFFF", lines_of({"-1", "7"})},
  };
  for (const auto& c : table) {
    const std::string input = "2" + std::string(static_cast<std::size_t>(c.start - 1), ' ') + c.token + " 7";
    const int stop = c.token.back() == 'x' ? 106 : 0;
    const std::string out = stop ? "" : c.out;
    expect_run(harness::fixture("tokens"), {c.token.c_str(), input, out, stop});
  }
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
  const std::vector<CheckedCase> table = {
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
  expect_runs(harness::fixture("lines"), table);
}

TEST(Stop, MessageFollowsTheProgramsOwnOutput) {
  const std::vector<CheckedCase> table = {
      {"after a line end", stops(StopMode::check_after_line, 1), "7\r\n", 201},
      {"continuing a line without a line end", stops(StopMode::check_within_line, 1), "7", 201},
      {"addition overflow", stops(StopMode::add, 1), "", 215},
      {"addition that fits", stops(StopMode::add, 0), "2147483647\r\n", 0},
      {"addition of a negative that fits", stops(StopMode::add, -2147483647), "0\r\n", 0},
      {"subtraction overflow", stops(StopMode::subtract, 2), "", 215},
      {"subtraction that fits", stops(StopMode::subtract, 1), "-2147483648\r\n", 0},
      {"run_error with a number above 255", stops(StopMode::stop_with, 300), "", 300},
  };
  expect_runs(harness::fixture("stops"), table);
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
  EXPECT_EQ(trace_lines(stops(StopMode::check_after_line, 1)), 1u);  // a check in the main body: main's return only
  EXPECT_EQ(trace_lines(stops(StopMode::check_down, 0)), 2u);        // one procedure, then main
  EXPECT_EQ(trace_lines(stops(StopMode::check_down, 3)), 5u);
  EXPECT_EQ(trace_lines(stops(StopMode::check_down, 255)), 257u);
  EXPECT_EQ(trace_lines(stops(StopMode::check_down, 1000)), 257u);  // at most 257 lines
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  EXPECT_EQ(trace_lines(stops(StopMode::check_down, 20), {.sink = Sink::terminal}), 9u);  // at most 9 on a terminal
  EXPECT_EQ(trace_lines(stops(StopMode::check_down, 3), {.sink = Sink::terminal}), 5u);
}

TEST(Stop, RecursionRepeatsTheSameReturnAddress) {
  auto result = harness::run(harness::fixture("stops"), stops(StopMode::check_down, 3));
  std::string own;
  harness::Stop stop;
  ASSERT_EQ(harness::parse_stop(result.out, &own, &stop), "");
  ASSERT_EQ(stop.trace.size(), 5u);
  EXPECT_EQ(stop.trace[0], stop.trace[1]);
  EXPECT_EQ(stop.trace[1], stop.trace[2]);
  EXPECT_NE(stop.trace[2], stop.trace[3]);  // the outermost procedure returns into main
}

TEST(Stop, MessageIsTheSameFromRunToRun) {
  auto first = harness::run(harness::fixture("stops"), stops(StopMode::check_down, 2));
  auto second = harness::run(harness::fixture("stops"), stops(StopMode::check_down, 2));
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(harness::run(harness::fixture("stops"), stops(StopMode::check_after_line, 1)).out,
            harness::run(harness::fixture("stops"), stops(StopMode::check_within_line, 1)).out);
}

// However long its back-trace, the message follows everything the program
// wrote, on a file and on a pipe: a message longer than its writer's buffer
// goes out in pieces, none of them before the program's own pending output.
// The addresses of a run one procedure down (the place, the recursion's
// return, the return into main and main's own) give every deeper run's bytes.
TEST(Stop, ALongMessageFollowsThePendingOutput) {
  std::string text;
  for (int i = 0; i < text_before_check; ++i) text += static_cast<char>('a' + i % 26);
  const auto shallow = harness::run(harness::fixture("stops"), stops(StopMode::check_down_after_text, 1));
  std::string own;
  harness::Stop stop;
  ASSERT_EQ(harness::parse_stop(shallow.out, &own, &stop), "") << shallow.out;
  ASSERT_EQ(own, text);
  ASSERT_EQ(stop.trace.size(), 3u);
  const auto line = [](const std::string& address) { return "  $" + address + "\r\n"; };
  for (const int depth : {1, 17, 18, 100, 255, 256, 1000}) {
    std::string expected = text + "Runtime error 201 at $" + stop.place + "\r\n" + line(stop.place);
    int lines = 0;
    for (; lines < depth && lines < 257; ++lines) expected += line(stop.trace[0]);
    if (lines++ < 257) expected += line(stop.trace[1]);
    if (lines < 257) expected += line(stop.trace[2]);
    expected += "\r\n";
    for (const Sink sink : {Sink::file, Sink::pipe}) {
      SCOPED_TRACE("depth " + std::to_string(depth) + (sink == Sink::pipe ? ", pipe" : ", file"));
      harness::expect_result(
          harness::run(harness::fixture("stops"), stops(StopMode::check_down_after_text, depth), {.sink = sink}),
          expected, 201);
    }
  }
}

TEST(Stop, FaultSignalsSentByAProcessTakeTheirDefaultAction) {
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers take these signals over";
#endif
  SKIP_ON_TARGET(harness::windows(), harness::signals_on_windows);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE}) {
    for (const StopMode mode : {StopMode::kill_self, StopMode::raise_self}) {
      const std::string input = stops(mode, signal);
      SCOPED_TRACE(input);
      auto result = harness::run(harness::fixture("stops"), input);
      EXPECT_EQ(result.signal, signal);
      EXPECT_EQ(result.out, "");
    }
  }
}

TEST(Stop, ProcessorFaults) {
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers take these signals over";
#endif
  const std::vector<CheckedCase> table = {
      {"invalid memory access", stops(StopMode::invalid_access, 0), "", 216},
      {"stack overflow", stops(StopMode::deep_recursion, 2000000000), "", 202},
  };
  expect_runs(harness::fixture("stops"), table);
  // A deep recursion that fits is no fault.
  expect_run(harness::fixture("stops"),
             {"deep but within the stack", stops(StopMode::deep_recursion, 1000), "1000\r\n", 0});
}

TEST(Stop, IntegerDivisionByZero) {
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers take these signals over";
#endif
  SKIP_ON_TARGET(!harness::integer_division_traps(), "the processor's integer division by zero raises no fault");
  expect_run(harness::fixture("stops"), {"division by zero", stops(StopMode::divide_by_zero, 0), "", 200});
}

TEST(FailingOutput, EndsWith101) {
  struct Sinkcase {
    const char* name;
    std::string program, input;
    Sink sink;
  };
  const std::string many = "300" + harness::repeat(" 123456", 300);
  const std::vector<Sinkcase> table = {
      {"normal end, full disk", harness::fixture("tokens"), "1 5", Sink::full},
      {"normal end, reader gone", harness::fixture("tokens"), "1 5", Sink::closed_pipe},
      {"inside a write statement, full disk", harness::fixture("tokens"), many, Sink::full},
      {"inside a write statement, reader gone", harness::fixture("tokens"), many, Sink::closed_pipe},
      {"a stop's message cannot be written either", harness::fixture("stops"), stops(StopMode::check_after_line, 1),
       Sink::full},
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

// A write past the file-size limit fails like a write to a full disk: the
// program stops with 101, or ends with 101 when it was its last write-out.
TEST(FailingOutput, PastTheFileSizeLimit) {
  SKIP_ON_TARGET(harness::windows(), harness::file_size_limit_under_wine);
  const std::string many = "300" + harness::repeat(" 123456", 300), all = harness::repeat("123456\r\n", 300);
  struct Limitcase {
    const char* name;
    std::string program, input;
    long long limit;
    std::string out;  // the bytes that reach the file
    int status;
  };
  const std::vector<Limitcase> table = {
      {"inside a write statement", harness::fixture("tokens"), many, 1000, all.substr(0, 1000), 101},
      {"at a buffer's end exactly", harness::fixture("tokens"), many, 512, all.substr(0, 512), 101},
      {"the normal end's write-out", harness::fixture("tokens"), "1 12345", 4, "1234", 101},
      {"output that fits", harness::fixture("tokens"), "1 12345", 7, "12345\r\n", 0},
      // The program's output fits and the message crosses the limit: the stop
      // still ends with its own number.
      {"the stop's message crosses it", harness::fixture("stops"), stops(StopMode::check_after_line, 1), 10,
       "7\r\nRuntime", 201},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    auto result = harness::run(c.program, c.input, {.file_size = c.limit});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

// One system read per 256 bytes of input, one system write per 256 bytes of
// output, and at the end of the input one system read per read operation.
TEST(SystemCalls, OnePerBufferAndOnePerReadAtTheEnd) {
  const auto calls = [](const std::string& input) {
    // A failing call beyond every run's last: the calls are counted, none fails.
    return harness::run(harness::fixture("tokens"), input, {.fail_call = 1000000}).io_calls;
  };
  std::string input = "100", out;
  for (int i = 0; i < 100; ++i) input += " " + std::to_string(1000000 + i), out += std::to_string(1000000 + i) + "\r\n";
  input += " ";  // the last token ends inside the last buffer
  const int reads = static_cast<int>((input.size() + 255) / 256), writes = static_cast<int>((out.size() + 255) / 256);
  EXPECT_EQ(calls(input), reads + writes);
  // The count announces 1000 tokens, the input holds one: the read that finds
  // the end of the input, then one read for each of the 999 reads after it,
  // then 3000 bytes of output.
  EXPECT_EQ(calls("1000 5"), 1 + 1 + 999 + 12);
}

TEST(FailingInput, StopsWithTheSystemErrorNumber) {
  struct Sourcecase {
    const char* name;
    Source source;
  };
  const std::vector<Sourcecase> table = {
      {"standard input is a directory", Source::directory},
      {"standard input is closed", Source::closed},
  };
  for (const auto& c : table)
    expect_run(harness::fixture("tokens"), {c.name, "", "", harness::unreadable_input_number(c.source)},
               {.source = c.source});
}

TEST(Terminal, OutputIsWrittenOutAtEveryStatementEnd) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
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

// Ctrl-D typed at a terminal ends the input for one read only: the next
// read asks the terminal again and gets what is typed next.
TEST(Terminal, ReadingGoesOnAfterAnEndOfFileTypedAtIt) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  harness::Terminal lines(harness::fixture("lines"), harness::TerminalInput::typed);
  lines.send("5 6\n");
  EXPECT_EQ(lines.read(3, std::chrono::seconds(10)), "5\r\n");
  lines.send("\x04");  // read_int finds the end: 0; read_ln then discards the next line typed
  lines.send("8\n");
  EXPECT_EQ(lines.read(3, std::chrono::seconds(10)), "0\r\n");
  lines.send("9 x\n");
  EXPECT_EQ(lines.read(3, std::chrono::seconds(10)), "9\r\n");
  lines.send("-4\n");
  std::string rest;
  EXPECT_EQ(lines.finish(&rest), 0);
  EXPECT_EQ(rest, "-4\r\n");

  // gapwalk with N = 3, limit 10 and end 5 reads the positions 4, 0 (the
  // Ctrl-D; the line typed after it is discarded) and 7.
  harness::Terminal gapwalk(harness::program("gapwalk"), harness::TerminalInput::typed);
  gapwalk.send(
      "3 10 5\n4\n\x04"
      "1\n7\n");
  EXPECT_EQ(gapwalk.finish(&rest), 0);
  EXPECT_EQ(rest, "23\r\n");
}

}  // namespace
