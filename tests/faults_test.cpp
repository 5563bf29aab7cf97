// SPDX-License-Identifier: 0BSD
// What the operating system can do to every program of the suite: standard
// input that is closed, a directory, empty, without a final line end, with
// very long lines, NUL bytes or bytes above 127; standard output that is full
// or a pipe whose reader has gone; and a read or write system call that fails
// at any point of a run (the Nth, for N = 1, 2, ... until a run completes).
//
// Rules checked everywhere: nothing crashes or hangs; a checked program never
// writes to standard error, and ends with the error's number; no failure ends
// with status 0; what reached standard output is a prefix of the full output.
// The programs, whether each is checked, and the generator of its larger input
// come from the build's manifest (suite_program() in programs/<name>/).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "expect.hpp"
#include "files.hpp"
#include "manifest.hpp"
#include "run.hpp"
#include "target.hpp"

namespace {

using harness::Options;
using harness::Sink;
using harness::Source;

constexpr int read_error = 5;  // EIO
constexpr int no_space = 28;   // ENOSPC

struct Program {
  std::string name;
  bool checked;
  std::string bulk;  // the generator of its larger input, below
};

// Every program the build made, as its manifest describes it.
std::vector<Program> suite() {
  std::vector<Program> out;
  for (const auto& facts : harness::suite_programs()) out.push_back({facts.name, facts.checked, facts.bulk});
  return out;
}

const std::vector<Program> programs = suite();

// A program in a test's name and messages: by its name.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// The program's own output: everything before a run-time error message.
std::string own_output(const Program& program, const std::string& out) {
  if (!program.checked) return out;
  std::string own;
  harness::Stop stop;
  return harness::parse_stop(out, &own, &stop).empty() ? own : out;
}

void expect_sound(const Program& program, const harness::Result& result) {
  EXPECT_EQ(result.signal, 0) << "ended by a signal";
  EXPECT_FALSE(result.timed_out);
  if (program.checked) {
    EXPECT_EQ(result.err, "");
  }
}

void expect_failure(const Program& program, const harness::Result& result, int checked_status) {
  expect_sound(program, result);
  EXPECT_NE(result.status, 0);
  if (program.checked) {
    EXPECT_EQ(result.status, checked_status);
    std::string own;
    harness::Stop stop;
    if (result.status != 101) {
      EXPECT_EQ(harness::parse_stop(result.out, &own, &stop), "") << result.out;
    }
  }
}

TEST(Faults, InputShapesGiveTheSameAnswer) {
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string input = harness::example_input(program.name);
    ASSERT_FALSE(input.empty());
    const auto full = harness::run(harness::program(program.name), input);
    EXPECT_EQ(full.status, 0);
    expect_sound(program, full);

    std::string unterminated = input;
    while (!unterminated.empty() && (unterminated.back() == '\n' || unterminated.back() == '\r'))
      unterminated.pop_back();
    EXPECT_EQ(harness::run(harness::program(program.name), unterminated).out, full.out) << "no final line end";
    EXPECT_EQ(harness::run(harness::program(program.name), input, {.source = Source::pipe}).out, full.out)
        << "through a pipe";
    EXPECT_EQ(harness::run(harness::program(program.name), std::string(100000, ' ') + input).out, full.out)
        << "after a line of 100000 blanks";
  }
}

TEST(Faults, HostileInputNeverCrashes) {
  std::mt19937 random(20261220);
  std::vector<std::string> inputs = {
      "",
      std::string(100000, '1'),
      std::string(100000, '9') + "\n" + std::string(100000, 'x'),
      std::string("3\0\0\0"
                  "1 2 3",
                  8),
      "\x80\xff\xfe 5 \xc8\xc8",
      "1 1 1\n" + std::string(100000, '\0'),
  };
  for (int i = 0; i < 20; ++i) {
    std::string bytes(1 + random() % 2000, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() % 4 == 0 ? random() % 256 : " 0123456789-\n"[random() % 13]);
    inputs.push_back(bytes);
  }
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    for (const auto& input : inputs) {
      auto result = harness::run(harness::program(program.name), input, {.timeout = std::chrono::seconds(60)});
      expect_sound(program, result);
      if (program.checked) {
        std::string own;
        harness::Stop stop;
        if (result.status != 0) {
          EXPECT_EQ(harness::parse_stop(result.out, &own, &stop), "") << result.out;
        }
      }
    }
  }
}

// Fails the Nth read or write for N = 1, 2, ... until a run needs fewer calls.
void count_down(const Program& program, const std::string& input) {
  const auto full = harness::run(harness::program(program.name), input);
  ASSERT_EQ(full.status, 0);
  const auto* outcome = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failures_before = outcome->total_part_count();
  for (int n = 1; n < 5000; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    Options options{.fail_call = n, .fail_errno = read_error};
    auto result = harness::run(harness::program(program.name), input, options);
    if (result.io_calls < n) {
      EXPECT_EQ(result.out, full.out);
      EXPECT_EQ(result.status, 0);
      return;
    }
    expect_failure(program, result, result.failed_write ? 101 : read_error);
    // A plain program takes a failed read as the end of its input and may
    // answer for what it read; every other failure leaves a prefix.
    if (program.checked || result.failed_write) {
      const std::string own = own_output(program, result.out);
      EXPECT_EQ(full.out.compare(0, own.size(), own), 0) << "not a prefix of the full output";
    }
    if (outcome->total_part_count() > failures_before) return;  // one bad run tells enough
  }
  ADD_FAILURE() << "runs never completed";
}

// An input of several kilobytes for each program, so that its reads and
// writes take several system calls; each program names its generator.
std::string gaps(const std::string&) {
  std::string text = "3000 3000000 1500\n";
  for (int i = 0; i < 3000; ++i) text += std::to_string(i * 1000 + 1) + "\n";
  return text;
}

std::string pairs(const std::string&) {
  std::mt19937 random(7);
  auto number = [&](int range) { return std::to_string(static_cast<int>(random() % range)); };
  std::string text = "2000\n";
  for (int i = 0; i < 2000; ++i) text += number(100000) + " " + number(5000) + "\n";
  return text;
}

std::string grids(const std::string&) {
  std::mt19937 random(7);
  std::string text = "2\n";
  for (int t = 0; t < 2; ++t) {
    text += "60 60\n";
    for (int r = 0; r < 60; ++r) {
      for (int c = 0; c < 60; ++c) text += (random() % 3 ? "1 " : "0 ");
      text += "\n";
    }
  }
  return text;
}

std::string spaced(const std::string&) {
  std::mt19937 random(7);
  std::string text = "105";
  for (int i = 0; i < 105; ++i) text += std::string(80, ' ') + std::to_string(static_cast<int>(random() % 2000000));
  return text;
}

std::string padded(const std::string& name) { return std::string(20000, ' ') + harness::example_input(name); }

const std::map<std::string, std::string (*)(const std::string&)> generators = {
    {"gaps", gaps}, {"pairs", pairs}, {"grids", grids}, {"spaced", spaced}, {"padded", padded},
};

std::string bulk(const Program& program) {
  const auto generator = generators.find(program.bulk);
  if (generator == generators.end()) {
    ADD_FAILURE() << "no bulk input generator \"" << program.bulk << "\"";
    return padded(program.name);
  }
  return generator->second(program.name);
}

TEST(Faults, TheBuildListsEveryProgram) {
  ASSERT_FALSE(programs.empty()) << "the build listed no programs (programs.tsv)";
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    EXPECT_EQ(generators.count(program.bulk), 1u) << "unknown bulk input generator " << program.bulk;
    EXPECT_FALSE(harness::example_input(program.name).empty());
  }
  // The tests run the very files this build made.
  for (const auto& facts : harness::suite_programs()) {
    if (!harness::bundled()) {
      EXPECT_EQ(harness::program(facts.name), facts.path);
    }
    EXPECT_EQ(access(facts.path.c_str(), X_OK), 0) << facts.path;
  }
}

// One test per program: under an emulator each takes a run per call.
class EveryReadOrWriteMayFail : public testing::TestWithParam<Program> {};

TEST_P(EveryReadOrWriteMayFail, OnItsExampleAndALargerInput) {
  const Program& program = GetParam();
  const char* why = harness::failing_calls_unavailable(harness::program(program.name), {.fail_call = 1});
  SKIP_ON_TARGET(why != nullptr, why);
  count_down(program, harness::example_input(program.name));
  count_down(program, bulk(program));
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryReadOrWriteMayFail, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& row) { return row.param.name; });

// `text` with every address of a run-time error message ($ and 8 hex digits) as $*.
std::string without_addresses(const std::string& text) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const bool address =
        text[at] == '$' && at + 9 <= text.size() && std::all_of(text.begin() + at + 1, text.begin() + at + 9, hex);
    out += address ? "$*" : text.substr(at, 1);
    at += address ? 9 : 1;
  }
  return out;
}

// The test builds' hook (tests/hook/) against the seccomp filter, which sees
// the system calls themselves: for every call that can fail, both fail the
// same call, and the runs come out byte for byte the same. Where this holds,
// the tables above prove on other systems through the hook what they prove
// here through the filter.
TEST(Faults, TheHookFailsTheCallsTheSystemSees) {
  SKIP_ON_TARGET(harness::windows(), "the seccomp filter never sees a program's calls under wine");
  int compared = 0;
  for (const auto& program : programs) {
    const std::string path = harness::program(program.name);
    if (harness::failing_calls_unavailable(path, {.fail_call = 1, .injection = harness::Injection::hook})) continue;
    SCOPED_TRACE(program.name);
    for (const std::string& input : {harness::example_input(program.name), bulk(program)}) {
      for (int n = 1; n < 5000; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        const auto by = [&](harness::Injection injection) {
          return harness::run(path, input, {.fail_call = n, .fail_errno = read_error, .injection = injection});
        };
        const auto filtered = by(harness::Injection::seccomp), hooked = by(harness::Injection::hook);
        ASSERT_EQ(hooked.io_calls, filtered.io_calls);
        ASSERT_EQ(hooked.failed_write, filtered.failed_write);
        ASSERT_EQ(hooked.status, filtered.status);
        // The test build is another file: its code lies elsewhere.
        ASSERT_EQ(without_addresses(hooked.out), without_addresses(filtered.out));
        ASSERT_EQ(hooked.err, filtered.err);
        if (filtered.io_calls < n) break;  // the run completed
      }
    }
    ++compared;
  }
  EXPECT_GE(compared, 8);  // every program but the three on the C library's streams
}

TEST(Faults, AFullDiskPartWayThrough) {
  // Many write calls: the runtime's 256-byte buffers, or a plain program's lines.
  std::string input = "600";
  for (int i = 0; i < 600; ++i) input += " " + std::to_string(i * 31 - 9000);
  const Program tokens{"tokens", true, "padded"};
  const auto full = harness::run(harness::fixture("tokens"), input);
  for (int n : {2, 5, 9, 20}) {
    SCOPED_TRACE(n);
    auto result = harness::run(harness::fixture("tokens"), input, {.fail_call = n, .fail_errno = no_space});
    expect_failure(tokens, result, result.failed_write ? 101 : no_space);
    const std::string own = own_output(tokens, result.out);
    EXPECT_EQ(full.out.compare(0, own.size(), own), 0);
  }
}

// ---- Input that cannot be read, output that cannot be written ----

// Each program's own expectations, beyond the rules above. A plain program
// ends with status 1 and names the failure on standard error, "<program>:
// cannot read standard input" or "<program>: cannot write standard output";
// a checked program stops with the system's error number (EBADF 9 for a
// closed input, EISDIR 21 for a directory) or ends with 101, writing nothing
// to standard error.
struct IoFailures {
  const char* name;
  std::string unreadable_out;                  // what a plain program still writes when its input cannot be read
  std::vector<std::string> unwritable_inputs;  // runs whose output cannot be written
  std::string nothing_to_write = "";           // a run that writes nothing, and so cannot fail; "" for none
};

const std::vector<IoFailures> io_failures = {
    {"addpair", "", {"1 2"}},
    {"gapwalk", "", {"3 10 5\n4\n1\n7\n"}},
    {"splitsweep", "", {"1 0 1"}},
    {"crossbatch", "", {"1\n3 3\n0 1 0\n1 1 1\n0 1 0\n"}},
    {"sortdown", "", {"3 1 2 3"}, "0"},  // unreadable input is named as such, not as a count
    {"abssweep", "", {"1 0 1"}},
    // A failed read is swapsweep's end of input: it answers for no interval.
    {"swapsweep", "0", {"3\n5 5\n6 -3\n7 1\n"}},
    {"crossgrid",
     "",
     {"3\n4 5\n0 1 0 0 0\n1 1 1 1 0\n0 1 1 1 1\n0 0 0 1 0\n4 5\n0 1 0 0 0\n1 1 1 1 0\n0 1 1 1 1\n0 0 0 1 0\n1 1 0\n"},
     "0"},
    {"majcost", "", {"1000", "0091"}},  // written back, constructed
    {"majdigit2", "", {"121", "12"}},   // written back, the zero
    {"majdigit", "", {"121", "1092"}},  // written back, constructed
};

bool is_checked(const std::string& name) {
  for (const auto& program : programs)
    if (program.name == name) return program.checked;
  ADD_FAILURE() << name << " is not in the list of programs";
  return false;
}

// Each program of the manifest has exactly one row in the table `table` of
// this file, and each row is a program's: what a person writes for a new
// program, named where it is missing.
template <typename Row>
void expect_a_row_per_program(const char* table, const std::vector<Row>& rows) {
  ASSERT_FALSE(programs.empty()) << "the build listed no programs (programs.tsv)";
  for (const auto& program : programs) {
    const auto count =
        std::count_if(rows.begin(), rows.end(), [&](const Row& row) { return program.name == row.name; });
    EXPECT_EQ(count, 1) << program.name << " has " << (count == 0 ? "no row" : "more than one row") << " in the table `"
                        << table << "` of tests/faults_test.cpp";
  }
  for (const auto& row : rows) {
    const bool listed =
        std::any_of(programs.begin(), programs.end(), [&](const Program& program) { return program.name == row.name; });
    EXPECT_TRUE(listed) << "the table `" << table << "` of tests/faults_test.cpp has a row for " << row.name
                        << ", which the build does not list";
  }
}

TEST(Faults, EveryProgramHasItsIoFailureExpectations) { expect_a_row_per_program("io_failures", io_failures); }

TEST(Faults, EachProgramOnInputThatCannotBeRead) {
  const struct {
    const char* name;
    Source source;
  } sources[] = {{"closed", Source::closed}, {"a directory", Source::directory}};
  for (const auto& row : io_failures) {
    for (const auto& source : sources) {
      SCOPED_TRACE(std::string(row.name) + ", " + source.name);
      const auto result = harness::run(harness::program(row.name), "", {.source = source.source});
      if (is_checked(row.name)) {
        harness::expect_checked(result, "", harness::unreadable_input_number(source.source));
      } else {
        harness::expect_result(result, row.unreadable_out, 1, std::string(row.name) + ": cannot read standard input\n");
      }
    }
  }
}

TEST(Faults, EachProgramOnOutputThatCannotBeWritten) {
  for (const auto& row : io_failures) {
    const bool checked = is_checked(row.name);
    const std::string cannot_write = checked ? "" : std::string(row.name) + ": cannot write standard output\n";
    // The row's own runs and the program's shipped example.
    std::vector<std::string> inputs = row.unwritable_inputs;
    inputs.push_back(harness::example_input(row.name));
    for (const auto sink : {Sink::full, Sink::closed_pipe}) {
      const std::string where = sink == Sink::full ? "full device" : "closed pipe";
      for (const auto& input : inputs) {
        SCOPED_TRACE(std::string(row.name) + ", " + where + ", input " + input);
        harness::expect_result(harness::run(harness::program(row.name), input, {.sink = sink}), "", checked ? 101 : 1,
                               cannot_write);
      }
      if (!row.nothing_to_write.empty()) {
        SCOPED_TRACE(std::string(row.name) + ", " + where + ", nothing to write");
        harness::expect_result(harness::run(harness::program(row.name), row.nothing_to_write, {.sink = sink}), "", 0);
      }
    }
  }
}

// ---- Reading exactly what is needed ----

// Each program on an input that ends right after the last token it needs and
// that token's delimiter, through a pipe that stays open: the program must
// answer and end without waiting for more input or for the end of the input.
// A program that reads one value too many waits until the timeout instead.
struct Answer {
  const char* name;
  std::string input, out;
};

const std::vector<Answer> answers = {
    {"addpair", "1 2\n", "3\r\n"},
    {"gapwalk", "3 10 5\n4\n1\n7\n", "23\r\n"},
    {"splitsweep", "3\n0 2\n3 1\n10 -4\n", "1"},
    {"crossbatch", "1\n3 3\n0 1 0\n1 1 1\n0 1 0\n", "0 1 0 \r\n1 1 1 \r\n0 1 0 \r\n"},
    {"sortdown", "3\n1 3 2\n", "3\n2\n1\n"},
    {"abssweep", "3\n0 2\n3 1\n10 -4\n", "1\n"},
    {"swapsweep", "3\n5 5\n6 -3\n7 1\n", "3"},
    {"crossgrid", "1\n3 3\n0 1 0\n1 1 1\n0 1 0\n", "010\n111\n010\n"},
    {"majcost", "0091\n", "00:0"},
    {"majdigit2", "121\n", "121"},
    {"majdigit", "1092\n", "11101\n"},
};

TEST(Faults, EveryProgramHasItsAnswerWithoutTheEndOfInput) { expect_a_row_per_program("answers", answers); }

TEST(Faults, EachProgramAnswersWithoutWaitingForTheEndOfInput) {
  for (const auto& row : answers) {
    SCOPED_TRACE(row.name);
    const auto path = harness::program(row.name);
    // The same answer as when the input ends there.
    harness::expect_result(harness::run(path, row.input), row.out, 0);
    const auto held = harness::run(path, row.input, {.source = Source::open_pipe, .timeout = std::chrono::seconds(10)});
    EXPECT_FALSE(held.timed_out) << "waited for input beyond the last token it needs";
    harness::expect_result(held, row.out, 0);
  }
}

}  // namespace
