// conrt-judge: the verdict of each kind on a folder of cases run by the judged
// fixture (an answer, a wrong one, one cut short, a run-time error, a spin
// past the time limit, a growth past the memory limit), the summary and exit
// status, the shipped examples all OK, and the first difference located.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare.hpp"
#include "expect.hpp"
#include "run.hpp"
#include "target.hpp"

namespace {

const std::string cases = std::string(SUITE_SOURCE_DIR) + "/tests/judge_cases";

// The timeout covers the judge's whole run over a folder, not one case, so it is far above the
// time limits the tests pass.
harness::Result judge(const std::vector<std::string>& args) {
  return harness::run(SUITE_JUDGE, "", {.timeout = std::chrono::milliseconds(60000), .args = args});
}

// Splits at each LF and drops what follows the last one: "a\nb" gives just "a", so an unfinished
// last line shows up as a missing entry.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    all.push_back(text.substr(from, end - from));
  return all;
}

// The verdict without the time and memory it took: the line up to " (".
std::string verdict(const std::string& line) { return line.substr(0, line.rfind(" (")); }

// The limits passed here come back in the expected texts: 32 as "over 32.0 MiB" and 0.5 as "over
// 0.500 s".
TEST(Judge, EachVerdictOnItsCase) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  const auto judged = judge({"--time-limit", "0.5", "--memory-limit", "32", harness::fixture("judged"), cases});
  EXPECT_EQ(judged.status, 1) << judged.err;
  EXPECT_EQ(judged.err, "");
  const auto got = lines(judged.out);
  // Six cases and the summary; the fixed indexes below rely on this count.
  ASSERT_EQ(got.size(), 7u) << judged.out;
  // The line number is looked up in the fixture's source, so edits that move the check do not
  // break the test.
  const std::string check_line = std::to_string(harness::line_holding(
      std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/judged.cpp", "range_check(argument, 0, 9);"));
  const std::string crash = verdict(got[0]);
  // A bundled program's crash is expected with its exit status alone, while the build's own
  // program must also name the function and source line.
  if (harness::bundled()) {
    EXPECT_EQ(crash.substr(0, 38), "crash: run-time error: exit status 201")
        << harness::fixture("judged") << ": " << crash;
  } else {
    EXPECT_EQ(crash.substr(0, 29), "crash: run-time error 201 at ");
    EXPECT_NE(crash.find(": main at "), std::string::npos) << crash;
    const std::string place = std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/judged.cpp:" + check_line;
    // Keeps the subtraction below from wrapping around when the verdict is shorter than the place.
    ASSERT_GT(crash.size(), place.size());
    EXPECT_EQ(crash.substr(crash.size() - place.size()), place);
  }
  const std::vector<std::string> expected = {
      "grow: memory limit: over 32.0 MiB",
      "ok: OK",
      "short: wrong answer at byte 5, line 2: expected '9', got the end of the output",
      "spin: time limit: over 0.500 s",
      "wrong: wrong answer at byte 1, line 1: expected '5', got '6'",
  };
  // got[0] is the crash checked above, so expected[i] belongs to got[i + 1], the cases being in
  // order of name.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(verdict(got[i + 1]), expected[i]);
  // The summary is compared whole, with no time or memory to cut off; "short" and "wrong" make up
  // the 2 wrong answers.
  EXPECT_EQ(got[6], "6 cases: 1 OK, 2 wrong answer, 1 run-time error, 1 time limit, 1 memory limit");
}

TEST(Judge, ShippedExamplesByName) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "the examples are judged on the build's own programs";
  // Cutting one program's path at its last slash gives the folder in which --by-name looks for the
  // programs.
  const std::string bin = harness::program("addpair").substr(0, harness::program("addpair").rfind('/'));
  const auto judged = judge({"--by-name", bin, std::string(SUITE_SOURCE_DIR) + "/examples"});
  EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
  const auto got = lines(judged.out);
  ASSERT_FALSE(got.empty());
  // The count comes from the output itself, one line per case before the summary, so examples can
  // be added freely: 4 lines must end in "3 cases: 3 OK".
  EXPECT_EQ(got.back(), std::to_string(got.size() - 1) + " cases: " + std::to_string(got.size() - 1) + " OK");
}

TEST(Judge, OneCaseFileAndUsageErrors) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  const auto one = judge({harness::fixture("judged"), cases + "/ok.in"});
  EXPECT_EQ(one.status, 0) << one.err;
  // A single case file still gets a summary, with "case" in the singular.
  EXPECT_EQ(lines(one.out).back(), "1 case: 1 OK");
  struct Row {
    std::vector<std::string> args;
    std::string err_start;
  };
  // Each row is the start of the message only, since the rest of the text may change; status 2
  // sets these errors apart from the 1 of a run with failed cases.
  const std::vector<Row> rows = {
      {{}, "conrt-judge: usage: "},
      {{harness::fixture("judged")}, "conrt-judge: usage: "},
      {{"--time-limit", "0", harness::fixture("judged"), cases}, "conrt-judge: --time-limit needs a positive number"},
      {{"--memory-limit", "x", harness::fixture("judged"), cases},
       "conrt-judge: --memory-limit needs a positive number"},
      {{"--frobnicate", harness::fixture("judged"), cases}, "conrt-judge: unknown option --frobnicate"},
      {{harness::fixture("judged"), cases + "/ok.ans"}, "conrt-judge: " + cases + "/ok.ans is neither"},
  };
  for (const auto& row : rows) {
    const auto judged = judge(row.args);
    EXPECT_EQ(judged.status, 2) << row.err_start;
    EXPECT_EQ(judged.out, "");
    EXPECT_EQ(judged.err.substr(0, row.err_start.size()), row.err_start);
  }
}

// Runs under an emulator too, since neither option makes the judge start a program.
TEST(Judge, VersionAndHelp) {
  const auto version = judge({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("conrt-judge ") + SUITE_VERSION + "\n");
  const auto help = judge({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, 19), "usage: conrt-judge ");
}

// Calls the comparison directly, without starting the judge, so it needs no skip on any target.
TEST(JudgeCompare, FirstDifference) {
  struct Row {
    std::string output, answer;
    bool same;
    std::size_t byte, line;
    std::string said;
  };
  // Printable characters are quoted, but a space, CR or LF is given in hex, where quotes would
  // hide it; a side that has run out is called the end of the output.
  const std::vector<Row> rows = {
      {"", "", true, 0, 0, ""},
      {"5\r\n", "5\r\n", true, 0, 0, ""},
      {"6\r\n", "5\r\n", false, 1, 1, "byte 1, line 1: expected '5', got '6'"},
      {"1\n2\n4", "1\n2\n3", false, 5, 3, "byte 5, line 3: expected '3', got '4'"},
      {"5\n", "5\r\n", false, 2, 1, "byte 2, line 1: expected 0x0d, got 0x0a"},
      {"55\r\n", "55\r\n9", false, 5, 2, "byte 5, line 2: expected '9', got the end of the output"},
      {"5 \r\n", "5\r\n", false, 2, 1, "byte 2, line 1: expected 0x0d, got 0x20"},
      {"5\r\n\r\n", "5\r\n", false, 4, 2, "byte 4, line 2: expected the end of the output, got 0x0d"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.said);
    const auto difference = judge::first_difference(row.output, row.answer);
    EXPECT_EQ(difference.same, row.same);
    // Equal texts have no place to describe, so the zeros in their rows are not compared.
    if (row.same) continue;
    EXPECT_EQ(difference.byte, row.byte);
    EXPECT_EQ(difference.line, row.line);
    EXPECT_EQ(judge::describe(difference, row.output, row.answer), row.said);
  }
}

}  // namespace
