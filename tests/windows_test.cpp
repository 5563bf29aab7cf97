// SPDX-License-Identifier: 0BSD
// What a Windows build does apart from the rest, run under wine:
//   - the plain programs' text streams: CR LF in their input reads as LF, and
//     a Ctrl-Z byte ends their input, whatever follows it;
//   - the checked runtime's binary streams: CR, CR LF and Ctrl-Z handled by
//     conrt itself, exactly as on every platform, and its CR LF written as
//     they are;
//   - the console test on a pipe and on a file: neither is a console;
//   - the processor faults (216, 200, 202) as run-time error stops, with the
//     message form of every other stop.
// Every test here is skipped for programs built for another platform.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "expect.hpp"
#include "files.hpp"
#include "manifest.hpp"
#include "run.hpp"
#include "stop_modes.hpp"

namespace {

bool windows_build() {
  const std::string path = harness::program("addpair");
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".exe") == 0;
}

#define SKIP_UNLESS_WINDOWS()                                                                                   \
  do {                                                                                                          \
    if (!windows_build())                                                                                       \
      GTEST_SKIP() << "Windows' text streams and exceptions: the programs under test are not Windows programs"; \
  } while (0)

// `text` with each LF as CR LF.
std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::vector<harness::ProgramFacts> plain_programs() {
  std::vector<harness::ProgramFacts> plain;
  for (const auto& facts : harness::suite_programs())
    if (!facts.checked) plain.push_back(facts);
  return plain;
}

void expect_same_run(const harness::Result& got, const harness::Result& expected) {
  EXPECT_FALSE(got.timed_out);
  EXPECT_EQ(got.out, expected.out);
  EXPECT_EQ(got.status, expected.status);
  EXPECT_EQ(got.err, expected.err);
}

// Each plain program on its example with CR LF line ends answers as on the
// example itself.
TEST(WindowsTextStreams, CrLfInPlainInputReadsAsLf) {
  SKIP_UNLESS_WINDOWS();
  for (const auto& p : plain_programs()) {
    SCOPED_TRACE(p.name);
    const std::string input = harness::example_input(p.name);
    expect_same_run(harness::run(harness::program(p.name), with_crlf(input)),
                    harness::run(harness::program(p.name), input));
  }
}

// A Ctrl-Z ends a plain program's input: the example cut at a Ctrl-Z, with
// the rest of it and more after the Ctrl-Z, answers as the part before it
// alone. Where the byte were read as a byte, the words and numbers after it
// would change the answers.
TEST(WindowsTextStreams, CtrlZEndsPlainInput) {
  SKIP_UNLESS_WINDOWS();
  for (const auto& p : plain_programs()) {
    const std::string input = harness::example_input(p.name);
    for (const std::size_t cut : {input.size() / 3, input.size() / 2, input.find('\n') + 1, input.size()}) {
      const std::string before = input.substr(0, cut), after = input.substr(cut) + " 9 77 12345\n";
      SCOPED_TRACE(p.name + " cut at " + std::to_string(cut));
      const auto alone = harness::run(harness::program(p.name), before);
      expect_same_run(harness::run(harness::program(p.name), before + "\x1a" + after), alone);
      expect_same_run(harness::run(harness::program(p.name), with_crlf(before) + "\x1a" + with_crlf(after)), alone);
    }
  }
}

// The checked runtime's input is bytes as they are: its own line ends and
// its own end-of-input marker, the rows every platform gives.
TEST(WindowsBinaryStreams, CheckedInputAsOnEveryPlatform) {
  SKIP_UNLESS_WINDOWS();
  harness::expect_checked_cases(harness::fixture("tokens"),
                                {
                                    {"CR LF between tokens", "3\r\n1\r\n2\r\n3\r\n", "1\r\n2\r\n3\r\n"},
                                    {"a Ctrl-Z ends the input, not consumed", "3 5 \x1a 6", "5\r\n0\r\n0\r\n"},
                                    {"a Ctrl-Z right after a token",
                                     "2 5\x1a"
                                     "6",
                                     "5\r\n0\r\n"},
                                    {"a CR alone is a blank", "2\r7\r8", "7\r\n8\r\n"},
                                    {"a byte 26 inside CR LF", "2 4\r\x1a\n5", "4\r\n0\r\n"},
                                });
  harness::expect_checked_cases(harness::fixture("lines"),
                                {
                                    // read_ln on CR CR LF takes the first CR only; the next takes the CR LF
                                    {"CR, then CR LF", "1 9\r\r\n2 8\r\n3\r\n4\r\n", "1\r\n2\r\n3\r\n4\r\n"},
                                    {"lines ended by CR alone", "1 x\r2 y\r3\r4", "1\r\n2\r\n3\r\n4\r\n"},
                                    {"a Ctrl-Z at a line's start",
                                     "1\r\n\x1a"
                                     "2\r\n",
                                     "1\r\n0\r\n0\r\n0\r\n"},
                                });
}

// Output to a pipe or a file is no console: conrt writes its buffer out when
// it fills and at the end, and a stop's back-trace is not cut at 9 lines.
TEST(WindowsConsoleTest, PipeAndFileAreNoConsole) {
  SKIP_UNLESS_WINDOWS();
  for (const harness::Sink sink : {harness::Sink::file, harness::Sink::pipe}) {
    SCOPED_TRACE(sink == harness::Sink::file ? "file" : "pipe");
    harness::expect_checked_run(harness::fixture("stops"), stops(StopMode::check_down, 20), "", 201, {.sink = sink},
                                22);
    const std::string many = "300" + harness::repeat(" 123456", 300);
    harness::expect_checked_run(harness::fixture("tokens"), many, harness::repeat("123456\r\n", 300), 0,
                                {.sink = sink});
  }
}

// The faults end the program through the stop, with the message every stop
// writes: a fault in a procedure called from main has main's return into
// the start-up code as its last back-trace line, as a check in main's body.
TEST(WindowsFaults, StopsWithTheMessageForm) {
  SKIP_UNLESS_WINDOWS();
  const auto from_main = harness::run(harness::fixture("stops"), stops(StopMode::stop_with, 77));
  std::string own;
  harness::Stop main_stop;
  ASSERT_EQ(harness::parse_stop(from_main.out, &own, &main_stop), "");
  ASSERT_EQ(main_stop.trace.size(), 1u);
  struct Fault {
    const char* name;
    StopMode mode;
    int number;
  };
  for (const Fault& f : {Fault{"invalid memory access", StopMode::invalid_access, 216},
                         Fault{"division by zero", StopMode::divide_by_zero, 200},
                         Fault{"stack overflow", StopMode::deep_recursion, 202}}) {
    SCOPED_TRACE(f.name);
    const auto result =
        harness::run(harness::fixture("stops"), stops(f.mode, f.mode == StopMode::deep_recursion ? 2000000000 : 0));
    harness::expect_checked(result, "", f.number, -1);
    harness::Stop stop;
    ASSERT_EQ(harness::parse_stop(result.out, &own, &stop), "");
    ASSERT_FALSE(stop.trace.empty());
    if (f.mode == StopMode::deep_recursion) {
      EXPECT_EQ(stop.trace.size(), 257u);  // not a console: the longest trace
    } else {
      EXPECT_EQ(stop.trace.back(), main_stop.trace.back());
    }
  }
}

}  // namespace
