// SPDX-License-Identifier: 0BSD
// conrt-judge: the verdict of each kind on a folder of cases run by the judged
// fixture (an answer, a wrong one, one cut short, a run-time error, a spin
// past the time limit, a growth past the memory limit), the summary and exit
// status, the shipped examples all OK, and the first difference located.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <string>
#include <vector>

#include "cases.hpp"
#include "compare.hpp"
#include "expect.hpp"
#include "run.hpp"
#include "target.hpp"

namespace {

// Holds six cases: crash, grow, ok, short, spin and wrong. EachVerdictOnItsCase counts their lines
// and reads them by position, so a case added to this folder changes that test's line count,
// indexes and summary.
const std::string cases = std::string(SUITE_SOURCE_DIR) + "/tests/judge_cases";

// Runs the judge as a process of its own with nothing on its standard input. The 60 s bound the
// whole run over all its cases, not one case, so it has to stay well above the largest
// --time-limit a test passes, which is 20 s.
harness::Result judge(const std::vector<std::string>& args) {
  return harness::run(SUITE_JUDGE, "", {.timeout = std::chrono::milliseconds(60000), .args = args});
}

// Keeps only lines that end in a line feed: "a\n\nb" gives "a" and "", and the unfinished "b" is
// dropped. Empty text gives an empty vector, so a caller that indexes the result or takes back()
// relies on at least one complete line of output.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    all.push_back(text.substr(from, end - from));
  return all;
}

// The verdict without the time and memory it took, " (0.004 s, 2.5 MiB)".
std::string verdict(const std::string& line) {
  // The last " (" is taken because a verdict may hold parentheses of its own, as in "leads out of
  // the case folder (to /dev/zero)".
  const std::size_t note = line.rfind(" (");
  // A trailing parenthesis counts as the usage note only if it ends in " MiB)" and has " s, "
  // inside it, so "(to /dev/zero)" stays part of the verdict. The size test comes before the
  // subtraction, which would wrap on a shorter line.
  const bool usage_note = note != std::string::npos && line.size() > 5 &&
                          line.compare(line.size() - 5, 5, " MiB)") == 0 &&
                          line.find(" s, ", note) != std::string::npos;
  return usage_note ? line.substr(0, note) : line;
}

// The low limits let spin and grow reach theirs soon. The crash line is checked apart from the
// others because its text depends on the build and on a line number in the fixture's source.
TEST(Judge, EachVerdictOnItsCase) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  const auto judged = judge({"--time-limit", "0.5", "--memory-limit", "32", harness::fixture("judged"), cases});
  // Status 1 means the judge ran and some case was not OK. Usage errors give 2, as the tables of
  // bad arguments below check.
  EXPECT_EQ(judged.status, 1) << judged.err;
  EXPECT_EQ(judged.err, "");
  const auto got = lines(judged.out);
  // Stops the test here on a wrong count, since the checks below index up to got[6].
  ASSERT_EQ(got.size(), 7u) << judged.out;
  // The line number is found from the text of the call, so the fixture may gain or lose lines
  // above it. The call itself has to keep this exact wording.
  const std::string check_line = std::to_string(harness::line_holding(
      std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/judged.cpp", "range_check(argument, 0, 9);"));
  const std::string crash = verdict(got[0]);
  // A bundled program is expected to give only its exit status, while the other build also names
  // the routine, file and line. The substr lengths 38 and 29 are those of the expected prefixes
  // and have to change along with them.
  if (harness::bundled()) {
    EXPECT_EQ(crash.substr(0, 38), "crash: run-time error: exit status 201")
        << harness::fixture("judged") << ": " << crash;
  } else {
    EXPECT_EQ(crash.substr(0, 29), "crash: run-time error 201 at ");
    EXPECT_NE(crash.find(": main at "), std::string::npos) << crash;
    const std::string place = std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/judged.cpp:" + check_line;
    // Keeps the subtraction in the next check from wrapping when the line is shorter than the
    // place it should end with.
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
  // The offset of 1 passes over the crash line at got[0], so the five entries meet got[1] to
  // got[5].
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(verdict(got[i + 1]), expected[i]);
  // The short case counts as a wrong answer beside the wrong one, which gives 1 + 2 + 1 + 1 + 1 =
  // 6.
  EXPECT_EQ(got[6], "6 cases: 1 OK, 2 wrong answer, 1 run-time error, 1 time limit, 1 memory limit");
}

TEST(Judge, ShippedExamplesByName) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "the examples are judged on the build's own programs";
  // Cuts the program's file name off its path, which leaves the folder where --by-name looks for
  // the programs.
  const std::string bin = harness::program("addpair").substr(0, harness::program("addpair").rfind('/'));
  const auto judged = judge({"--by-name", bin, std::string(SUITE_SOURCE_DIR) + "/examples"});
  EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
  const auto got = lines(judged.out);
  ASSERT_FALSE(got.empty());
  // The expected count comes from the output itself: n lines are n - 1 verdicts and one summary. A
  // new example therefore needs no change here, while a single verdict other than OK breaks the
  // match.
  EXPECT_EQ(got.back(), std::to_string(got.size() - 1) + " cases: " + std::to_string(got.size() - 1) + " OK");
}

TEST(Judge, OneCaseFileAndUsageErrors) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  // A case may be named by its .in file alone; the answer beside it is found without being named.
  // With every case OK the status is 0, and the summary uses the singular "1 case".
  const auto one = judge({harness::fixture("judged"), cases + "/ok.in"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(lines(one.out).back(), "1 case: 1 OK");
  struct Row {
    std::vector<std::string> args;
    std::string err_start;
  };
  const std::vector<Row> rows = {
      {{}, "conrt-judge: usage: "},
      {{harness::fixture("judged")}, "conrt-judge: usage: "},
      {{"--time-limit", "0", harness::fixture("judged"), cases}, "conrt-judge: --time-limit needs a positive number"},
      {{"--memory-limit", "x", harness::fixture("judged"), cases},
       "conrt-judge: --memory-limit needs a positive number"},
      {{"--frobnicate", harness::fixture("judged"), cases}, "conrt-judge: unknown option --frobnicate"},
      {{harness::fixture("judged"), cases + "/ok.ans"}, "conrt-judge: " + cases + "/ok.ans is neither"},
  };
  // A usage error gives status 2 and leaves standard output empty, so a script reading the
  // verdicts never sees part of a report. Only the start of each message is compared, which leaves
  // the rest free to change.
  for (const auto& row : rows) {
    const auto judged = judge(row.args);
    EXPECT_EQ(judged.status, 2) << row.err_start;
    EXPECT_EQ(judged.out, "");
    EXPECT_EQ(judged.err.substr(0, row.err_start.size()), row.err_start);
  }
}

// Both options answer on standard output with status 0 and need neither a program nor a case. The
// 19 is the length of "usage: conrt-judge ".
TEST(Judge, VersionAndHelp) {
  const auto version = judge({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("conrt-judge ") + SUITE_VERSION + "\n");
  const auto help = judge({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, 19), "usage: conrt-judge ");
}

// Checks the position and its wording apart, so a failure shows which of first_difference and
// describe went wrong.
TEST(JudgeCompare, FirstDifference) {
  struct Row {
    std::string output, answer;
    bool same;
    std::size_t byte, line;
    std::string said;
  };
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
    // For equal texts there is no position to compare and nothing to describe.
    if (row.same) continue;
    EXPECT_EQ(difference.byte, row.byte);
    EXPECT_EQ(difference.line, row.line);
    EXPECT_EQ(judge::describe(difference, row.output, row.answer), row.said);
  }
}

}  // namespace

// ---- Hostile programs and folders ----

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed at the end.
class Scratch {
 public:
  // mkdtemp overwrites the six X in place, so it needs a writable string of its own. path_ is set
  // only on success and otherwise stays empty.
  Scratch() {
    std::string name = (fs::temp_directory_path() / "judge-test-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
  }
  // The error code form of remove_all keeps the destructor from throwing. Symbolic links are
  // removed without being followed, which matters for the test that links to /dev/zero and back to
  // this very folder.
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder at its own end while the first object still uses it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` to <folder>/<name>, making the folders on the way.
  void write(const std::string& name, const std::string& text) const {
    // `name` may hold slashes, as in "case/1.in". An existing file is replaced, and the temporary
    // stream closes at the end of its statement, so the text is in the file before a judge or a
    // comparison opens it. Binary mode keeps CR and LF as given.
    const fs::path file = fs::path(path_) / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::string path_;
};

// A file that is missing or cannot be opened gives "", which InterruptedJudgeLeavesNoProcess uses
// to wait for a file that does not exist yet.
std::string read_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The judge's own peak (its supervisors' and symbolizer's included) from
// its JUnit report; -1 when the report does not say.
long judge_peak_kib(const std::string& report) {
  // The key ends with the opening quote of the value, so atol starts at the first digit and stops
  // at the closing quote. An absent report reads as "" and gives -1 too, which the callers' check
  // for more than 0 turns into a failure.
  const std::string key = "name=\"judge-peak-kib\" value=\"";
  const std::size_t at = report.find(key);
  return at == std::string::npos ? -1 : std::atol(report.c_str() + at + key.size());
}

// The processes whose ids a hostile run wrote to `file` that are still alive.
int alive(const std::string& file) {
  // A missing file counts as no process. A result of 0 therefore says something only where the
  // program is known to have written its ids.
  std::ifstream ids(file);
  int left = 0;
  // Signal 0 is not delivered; kill only reports whether the process exists. One that has ended
  // but has not been waited for still counts as alive.
  for (long pid; ids >> pid;) left += kill(static_cast<pid_t>(pid), 0) == 0;
  return left;
}

// How many processors this test may run on.
int processors_at_hand() {
  // Counts the processors in this process's affinity mask rather than those of the machine, as a
  // container or taskset may allow fewer. If the mask cannot be read, 1 is assumed, which leads
  // callers to skip or to run a single job.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

// Each row is one case in a fresh folder. Besides the verdict it checks that the judge left no
// process behind and that its own memory stayed small, whatever the program did.
TEST(JudgeHostile, ProgramsAgainstTheirJudge) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "the hostile fixture works through Linux calls, the same in either build";
  struct Row {
    std::string name;
    std::string input;  // $ stands for the file the program's processes write their ids to
    std::string answer;
    std::vector<std::string> options;
    std::string verdict;
    // A bound on the memory of the judge itself, not of the judged program: 16384 KiB is 16 MiB,
    // far less than what the flood rows write in all.
    long judge_peak_below_kib;
  };
  // The two flood rows with a limit of 8 MiB pin its edge: 9 goes over it, while 8 is still
  // allowed and its output is then compared with the empty answer, giving a difference at byte 1.
  // In a verdict $P stands for the path of the program.
  const std::vector<Row> rows = {
      {"stray", "stray 5 $", "5\n", {}, "OK", 16384},
      {"escape", "escape 5 $", "5\n", {"--time-limit", "0.5"}, "time limit: over 0.500 s", 16384},
      {"fan", "fan 20 $", "20\n", {}, "OK", 16384},
      // Caught while the tree runs: at its end the verdict would be the time limit.
      {"tree", "tree 200", "", {"--memory-limit", "64", "--time-limit", "20"}, "memory limit: over 64.0 MiB", 16384},
      {"flood", "flood 9 0", "", {"--output-limit", "8", "--time-limit", "20"}, "output limit: over 8.0 MiB", 16384},
      {"flood within the limit",
       "flood 8 0",
       "",
       {"--output-limit", "8", "--time-limit", "20"},
       "wrong answer at byte 1, line 1: expected the end of the output, got 0x0a",
       16384},
      // 16 bytes a line would take the judge past 1 GiB.
      {"flood and a failure", "flood 64 1", "", {"--time-limit", "20"}, "run-time error: exit status 1", 16384},
      {"forged message",
       "forged 32 3",
       "",
       {"--time-limit", "20"},
       "run-time error: exit status 1 (place not named: address $00000010 does not lie in the code of $P: the "
       "message comes from another program or another build of it)",
       16384},
      {"forged message too long to be one",
       "forged 32 300",
       "",
       {"--time-limit", "20"},
       "run-time error: exit status 1",
       16384},
      {"closed output",
       "closed 5",
       "5\n",
       {},
       "wrong answer at byte 1, line 1: expected '5', got the end of the output",
       16384},
      {"status 127", "status 127", "", {}, "run-time error: exit status 127", 16384},
      {"kills its supervisor",
       "parent 5",
       "5\n",
       {},
       "judge error: the case's supervisor ended killed by signal 9 (SIGKILL) before its verdict",
       16384},
  };
  const std::string program = harness::fixture("hostile");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared inside the loop so that each row starts with an empty folder and no ids of an
    // earlier row can be counted.
    Scratch folder;
    const std::string ids = folder / "ids";
    std::string input = row.input;
    if (input.find('$') != std::string::npos) input.replace(input.find('$'), 1, ids);
    folder.write("case/1.in", input + "\n");
    folder.write("case/1.ans", row.answer);
    // Options come first, then the program, then the case folder, the order the judge is given in
    // every test here.
    std::vector<std::string> args = row.options;
    for (const std::string& more : {std::string("--junit"), folder / "report.xml", program, folder / "case"})
      args.push_back(more);
    const auto judged = judge(args);
    std::string expected = row.verdict;
    if (expected.find("$P") != std::string::npos) expected.replace(expected.find("$P"), 2, program);
    const auto got = lines(judged.out);
    // One verdict and one summary; anything else would make got[0] meaningless.
    ASSERT_EQ(got.size(), 2u) << judged.out << judged.err;
    EXPECT_EQ(verdict(got[0]), "1: " + expected);
    EXPECT_EQ(judged.status, row.verdict == "OK" ? 0 : 1);
    EXPECT_EQ(judged.err, "");
    // The judge has already exited at this point, so a process found here was left behind by it.
    EXPECT_EQ(alive(ids), 0) << "processes of the case outlived it";
    const long peak = judge_peak_kib(read_text(folder / "report.xml"));
    // Also catches the -1 of a report without the figure, which would otherwise pass the upper
    // bound below.
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, row.judge_peak_below_kib);
  }
}

// A judge stopped while a case runs kills the case's processes before it
// exits, the escaped one among them.
TEST(JudgeHostile, InterruptedJudgeLeavesNoProcess) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "the hostile fixture works through Linux calls, the same in either build";
  Scratch folder;
  const std::string ids = folder / "ids";
  folder.write("escape.in", "escape 5 " + ids + "\n");
  folder.write("escape.ans", "5\n");
  // The pointers in argv lead into these strings, so the vector must not change between here and
  // execv. The limit of 60 s keeps the case running until the signal arrives.
  std::vector<std::string> args = {SUITE_JUDGE, "--time-limit", "60", harness::fixture("hostile"), folder.path()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t judge_pid = fork();
  // Everything that allocates was done before the fork, so the child only redirects its output and
  // starts the judge. _exit leaves without flushing buffers or running exit handlers copied from
  // the test process.
  if (judge_pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ASSERT_GT(judge_pid, 0);
  // Waits up to 5000 steps of 1 ms, about 5 s, for the first ids. A signal sent earlier could
  // reach the judge before the escaping process exists, and the count at the end would then be 0
  // without showing anything.
  for (int tries = 0; tries < 5000 && read_text(ids).empty(); ++tries) usleep(1000);
  ASSERT_FALSE(read_text(ids).empty()) << "the escaping process never started";
  kill(judge_pid, SIGTERM);
  int status = 0;
  // Waiting for the judge to end comes before the count, because its promise is that the processes
  // are gone by the time it exits.
  ASSERT_EQ(waitpid(judge_pid, &status, 0), judge_pid);
  // The judge has to catch SIGTERM and exit by itself with 130; death by the signal would fail
  // WIFEXITED.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  EXPECT_EQ(alive(ids), 0) << "processes of the case outlived the judge";
}

TEST(JudgeHostile, ProcessorTimeOfAProgramThatIgnoresItsSignal) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "the hostile fixture works through Linux calls, the same in either build";
  // With four processors, eight spinning threads spend 6 s of processor time in about 1.5 s by the
  // clock, so the processor limit is met well ahead of the 4 s.
  if (processors_at_hand() < 4)
    GTEST_SKIP() << "eight threads need four processors to spend processor time faster than the clock runs";
  // A time limit of 4 s: processor time ends at 6 s (SIGKILL), which eight
  // spinning threads reach well before the clock's 4 s.
  Scratch folder;
  folder.write("cpu.in", "cpu 8\n");
  folder.write("cpu.ans", "");
  const auto judged = judge({"--time-limit", "4", harness::fixture("hostile"), folder / "cpu.in"});
  // Compared without verdict(), so the line has to end right after the limit, with no note of time
  // and memory. The limit named is the 4 s asked for, not the 6 s at which the program was killed.
  EXPECT_EQ(judged.out, "cpu: time limit: over 4.000 s\n1 case: 1 time limit\n");
  EXPECT_EQ(judged.status, 1);
}

// A program whose separate debug file, by its .gnu_debuglink, is a folder:
// the symbolizer fails on it, and the judge gives the run-time error
// unnamed and goes on to the next case.
TEST(JudgeHostile, SymbolizerThatFailsLeavesTheVerdict) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "a bundle carries no debug information to strip";
  if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy (binutils) is not installed";
  Scratch folder;
  const std::string program = folder / "judged";
  // Works on a copy, since objcopy rewrites the program in place and other tests use the fixture.
  fs::copy_file(harness::fixture("judged"), program);
  // objcopy reads this file to store its checksum in the link, so it has to exist as a plain file
  // until the next command is done. Only afterwards is it replaced by a folder of the same name.
  folder.write("link", "");
  ASSERT_EQ(
      std::system(("cd '" + folder.path() + "' && objcopy --strip-debug --add-gnu-debuglink=link judged").c_str()), 0);
  fs::remove(folder / "link");
  fs::create_directory(folder / "link");
  // The crashing case comes first, so the OK of the second shows that the judge went on after the
  // symbolizer failed.
  const auto judged = judge({program, cases + "/crash.in", cases + "/ok.in"});
  const auto got = lines(judged.out);
  ASSERT_EQ(got.size(), 3u) << judged.out << judged.err;
  // The prefix stops where the reason begins, as its wording is not part of this check.
  const std::string unnamed = "crash: run-time error: exit status 201 (place not named: ";
  EXPECT_EQ(got[0].substr(0, unnamed.size()), unnamed);
  EXPECT_EQ(verdict(got[1]), "ok: OK");
  EXPECT_EQ(got[2], "2 cases: 1 OK, 1 run-time error");
  EXPECT_EQ(judged.status, 1);
}

TEST(JudgeHostile, HugeAnswerIsNotChargedToTheProgram) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  Scratch folder;
  folder.write("big.in", "1 5\n");
  folder.write("big.ans", "5\r\n");
  // 100 MiB more, of a sparse file: compared in pieces, never held.
  fs::resize_file(folder / "big.ans", std::uintmax_t{100} << 20);
  const auto judged =
      judge({"--memory-limit", "64", "--junit", folder / "report.xml", harness::fixture("judged"), folder.path()});
  const auto got = lines(judged.out);
  ASSERT_EQ(got.size(), 2u) << judged.out;
  EXPECT_EQ(verdict(got[0]), "big: wrong answer at byte 4, line 2: expected 0x00, got the end of the output");
  EXPECT_LT(judge_peak_kib(read_text(folder / "report.xml")), 16384);
}

TEST(JudgeHostile, FoldersOfOddFiles) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  Scratch folder;
  const std::string odd = folder / "odd";
  const auto add = [&](const std::string& name) {
    folder.write("odd/" + name + ".in", "1 5\n");
    folder.write("odd/" + name + ".ans", "5\r\n");
  };
  // Written out of order on purpose: the verdicts must come as 1, 2, 10, not in the order of
  // creation or of plain text.
  for (const char* name : {"10", "2", "1", "group/3", "line\nfeed", "in-link-target"}) add(name);
  fs::create_directories(odd + "/folder.ans");
  folder.write("odd/folder.in", "1 5\n");
  // Opening a FIFO for reading blocks until something writes to it, so a judge that simply opened
  // this input would hang.
  ASSERT_EQ(mkfifo((odd + "/fifo.in").c_str(), 0600), 0);
  folder.write("odd/fifo-answer.in", "1 5\n");
  ASSERT_EQ(mkfifo((odd + "/fifo-answer.ans").c_str(), 0600), 0);
  folder.write("odd/no-answer.in", "1 5\n");
  folder.write("outside.in", "1 5\n");
  // A relative target is resolved from the folder that holds the link, so this one leads to
  // outside.in beside `odd`.
  fs::create_symlink("../outside.in", odd + "/out-link.in");
  folder.write("odd/zero.in", "1 5\n");
  // /dev/zero has no end, so an answer read from it could never be read whole.
  fs::create_symlink("/dev/zero", odd + "/zero.ans");
  fs::create_symlink("in-link-target.in", odd + "/in-link.in");
  fs::create_symlink("in-link-target.ans", odd + "/in-link.ans");
  // A link to the folder itself must neither be walked forever nor repeat the cases. It adds no
  // line to the expected output, while the link `up`, which leaves the folder, is reported.
  fs::create_symlink(".", odd + "/loop");
  fs::create_symlink(folder.path(), odd + "/up");
  // The links lead to the folder as the system names it, its own links resolved.
  const std::string real = fs::canonical(folder.path()).string();
  const auto judged = judge({harness::fixture("judged"), odd});
  std::vector<std::string> got;
  for (const std::string& line : lines(judged.out)) got.push_back(verdict(line));
  // The seven OK are 1, 2, 10, group/3, in-link, in-link-target and the name with the line feed,
  // which is shown escaped so that it stays on one line. With four cases lacking an answer and
  // three lacking an input that makes 14.
  const std::vector<std::string> expected = {
      "1: OK",
      "2: OK",
      "10: OK",
      "fifo: no input: " + odd + "/fifo.in is a FIFO",
      "fifo-answer: no answer: " + odd + "/fifo-answer.ans is a FIFO",
      "folder: no answer: " + odd + "/folder.ans is a folder",
      "group/3: OK",
      "in-link: OK",
      "in-link-target: OK",
      "line\\nfeed: OK",
      "no-answer: no answer: no file " + odd + "/no-answer.ans",
      "out-link: no input: " + odd + "/out-link.in leads out of the case folder (to " + real + "/outside.in)",
      "up: no input: the folder " + odd + "/up leads out of the case folder (to " + real + ")",
      "zero: no answer: " + odd + "/zero.ans leads out of the case folder (to /dev/zero)",
      "14 cases: 7 OK, 4 no answer, 3 no input",
  };
  EXPECT_EQ(got, expected) << judged.out;
  EXPECT_EQ(judged.status, 1);
  EXPECT_EQ(judged.err, "");
  // Named on the command line, the same link is the operator's choice.
  folder.write("outside.ans", "5\r\n");
  // This link leads out of the folder as well, yet it is followed because its case was named
  // directly; the walk over `odd` above refused the same input.
  fs::create_symlink("../outside.ans", odd + "/out-link.ans");
  const auto named = judge({harness::fixture("judged"), odd + "/out-link.in"});
  EXPECT_EQ(lines(named.out).back(), "1 case: 1 OK") << named.out;
}

TEST(JudgeHostile, UnreadableInputStillGivesTheSummary) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  // The permission bits do not hold root back, so the file would be read and the case would come
  // out OK.
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of any mode";
  Scratch folder;
  folder.write("locked.in", "1 5\n");
  folder.write("locked.ans", "5\r\n");
  fs::permissions(folder / "locked.in", fs::perms::none);
  const auto judged = judge({harness::fixture("judged"), folder.path()});
  // The whole output is compared: a case whose program was not run has no note of time and memory,
  // and the summary still follows.
  EXPECT_EQ(judged.out,
            "locked: no input: cannot read " + folder.path() + "/locked.in: Permission denied\n1 case: 1 no input\n");
  EXPECT_EQ(judged.status, 1);
}

}  // namespace

// ---- Problem packages, validators, token comparison, reports, jobs ----

namespace {

// A problem package: samples, and secret cases in two groups, which the
// hostile fixture answers with the number its input gives. Beside data/, a
// folder whose files are not cases.
void write_package(const Scratch& folder) {
  const auto add = [&](const std::string& name, const std::string& input, const std::string& answer) {
    folder.write("problem/data/" + name + ".in", input);
    folder.write("problem/data/" + name + ".ans", answer);
  };
  // The names and numbers are chosen for the validator test: 5 against 6 lies within its margin of
  // 1, 8 against 5 does not, and group2 has to come before group10.
  add("sample/1", "answer 4\n", "4\n");
  add("sample/2", "answer 5\n", "6\n");
  add("secret/group10/1", "answer 7\n", "7\n");
  add("secret/group2/10", "answer 8\n", "5\n");
  add("secret/group2/9", "answer 1 broken\n", "1\n");
  add("secret/group2/crash", "status 3\n", "1\n");
  add("secret/group2/quiet", "answer 8 mute\n", "5\n");
  // These two files lie outside data/. Taking submissions/accepted/1.in for a case would raise the
  // count from 7 to 8.
  folder.write("problem/problem.yaml", "name: sum\n");
  folder.write("problem/submissions/accepted/1.in", "not a case\n");
}

TEST(JudgePackage, ValidatorOnAProblemFolder) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  Scratch folder;
  write_package(folder);
  const auto judged =
      judge({"--validator", harness::fixture("validator"), harness::fixture("hostile"), folder / "problem"});
  std::vector<std::string> got;
  for (const std::string& line : lines(judged.out)) got.push_back(verdict(line));
  // The verdict carries the validator's message when there is one and stands alone when it is
  // silent, as for quiet. A validator that fails is an error of its own kind, not a wrong answer,
  // and a program that crashes keeps its run-time error.
  const std::vector<std::string> expected = {
      "sample/1: OK",
      "sample/2: OK",
      "secret/group2/9: validator error: exit status 1: this validator is broken",
      "secret/group2/10: wrong answer: expected 5 give or take 1, got 8",
      "secret/group2/crash: run-time error: exit status 3",
      "secret/group2/quiet: wrong answer",
      "secret/group10/1: OK",
      "7 cases: 3 OK, 2 wrong answer, 1 run-time error, 1 validator error",
  };
  EXPECT_EQ(got, expected) << judged.out;
  EXPECT_EQ(judged.status, 1);
  EXPECT_EQ(judged.err, "");
}

// The exact comparison, the default, against the token comparisons.
TEST(JudgePackage, TokenComparisonOnTheCommandLine) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  Scratch folder;
  folder.write("lf.in", "1 5\n");
  folder.write("lf.ans", "  5\n\n");
  struct Row {
    std::vector<std::string> options;
    std::string verdict;
  };
  // One output, "5" and a line end, is judged three ways against "  5\n\n". Exact comparison fails
  // at the first space, tokens alone ignore all white space, and with --space-change-sensitive the
  // two leading spaces count again.
  const std::vector<Row> rows = {
      {{}, "lf: wrong answer at byte 1, line 1: expected 0x20, got '5'"},
      {{"--tokens"}, "lf: OK"},
      {{"--tokens", "--space-change-sensitive"},
       "lf: wrong answer at white space at the start, line 1: expected \"  \", got \"\""},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = row.options;
    args.push_back(harness::fixture("judged"));
    args.push_back(folder.path());
    const auto judged = judge(args);
    // Without any output the [0] below would have no line to read, so the test stops and shows the
    // error text.
    ASSERT_FALSE(judged.out.empty()) << judged.err;
    EXPECT_EQ(verdict(lines(judged.out)[0]), row.verdict);
  }
}

TEST(JudgeCompare, Tokens) {
  struct Row {
    std::string output, answer;
    judge::TokenRules rules;
    std::string said;  // "" when alike
  };
  // The first field makes letter case count, the second white space. Either works without the
  // other: under by_space "a" still equals "A".
  const judge::TokenRules loose, by_case{true, false}, by_space{false, true};
  const std::vector<Row> rows = {
      {"5\r\n", "5\n", loose, ""},
      {"  1 \t 2\n\n", "1 2", loose, ""},
      {"YES\n", "yes\n", loose, ""},
      {"YES\n", "yes\n", by_case, "token 1, line 1: expected \"yes\", got \"YES\""},
      {"1 2 3\n4", "1 2 3\n5", loose, "token 4, line 2: expected \"5\", got \"4\""},
      {"1 2", "1 2 3", loose, "token 3, line 1: expected \"3\", got the end of the output"},
      {"1 2 3 ", "1 2", loose, "token 3, line 1: expected the end of the output, got \"3\""},
      {"12", "123", loose, "token 1, line 1: expected \"123\", got \"12\""},
      {"", "", loose, ""},
      {"\n", "", loose, ""},
      {std::string(50, 'a'), std::string(49, 'a') + "b", loose,
       "token 1, line 1: expected \"" + std::string(40, 'a') + "\"..., got \"" + std::string(40, 'a') + "\"..."},
      {"x\x01y", "x\x02y", loose, "token 1, line 1: expected \"x\\x02y\", got \"x\\x01y\""},
      {"1 2\n", "1 2\n", by_space, ""},
      {"1  2\n", "1 2\n", by_space, "white space after token 1, line 1: expected \" \", got \"  \""},
      {"1 2\r\n", "1 2\n", by_space, "white space after token 2, line 1: expected \"\\n\", got \"\\r\\n\""},
      {"a 2\n", "A 2\n", by_space, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output + " | " + row.answer);
    // compare_tokens takes open file descriptors rather than strings, so both texts have to go
    // through files.
    Scratch folder;
    folder.write("out", row.output);
    folder.write("ans", row.answer);
    const int out = open((folder / "out").c_str(), O_RDONLY), ans = open((folder / "ans").c_str(), O_RDONLY);
    const judge::Comparison got = judge::compare_tokens(out, ans, row.rules);
    close(out);
    close(ans);
    EXPECT_EQ(got.same, row.said.empty());
    EXPECT_EQ(got.said, row.said);
  }
}

// compare_exact reads in pieces: it must say what first_difference and
// describe say of the whole texts, also where the difference lies past a piece.
TEST(JudgeCompare, ExactInPiecesAgreesWithTheWholeTexts) {
  // The fixed seed gives the same 200 pairs in each run, so the round number in a failure is
  // enough to repeat it.
  std::mt19937 random(26);
  Scratch folder;
  for (int round = 0; round < 200; ++round) {
    // About a third of the answers have 200000 to 299999 bytes, the rest 0 to 39, so empty and
    // tiny texts are met as well as ones longer than a piece.
    std::string answer(random() % 3 == 0 ? 200000 + random() % 100000 : random() % 40, 'x');
    for (char& c : answer) c = "ab\n\r"[random() % 4];
    std::string output = answer;
    // The output is left alone, changed in one byte, cut short or made longer. Flipping the lowest
    // bit turns a, b, LF and CR into four characters outside the alphabet, so it is a difference
    // each time. A cut may keep the full length, and then the texts are still equal.
    switch (random() % 4) {
      case 0: break;
      case 1:
        if (!output.empty()) output[random() % output.size()] ^= 1;
        break;
      case 2: output.resize(random() % (output.size() + 1)); break;
      case 3: output += "\n"; break;
    }
    folder.write("out", output);
    folder.write("ans", answer);
    const int out = open((folder / "out").c_str(), O_RDONLY), ans = open((folder / "ans").c_str(), O_RDONLY);
    const judge::Comparison got = judge::compare_exact(out, ans);
    close(out);
    close(ans);
    const judge::Difference whole = judge::first_difference(output, answer);
    ASSERT_EQ(got.same, whole.same) << round;
    if (!whole.same) {
      ASSERT_EQ(got.said, judge::describe(whole, output, answer)) << round;
    }
  }
}

TEST(JudgeCases, NaturalOrder) {
  // Digits compare by value, so a2 comes before a10. Equal values are ordered by their leading
  // zeros, fewer first: 1, 01, 001. The zeros decide before the text that follows, which is why
  // b1x precedes b01.
  const std::vector<std::string> sorted = {"",   "1", "01", "001", "2",   "9",    "10", "10a", "10b",
                                           "11", "a", "a1", "a2",  "a10", "a10b", "b",  "b1x", "b01"};
  // All 18 × 18 pairs are tried in both directions. On the diagonal i < j is false, so no string
  // may be less than itself, as std::sort requires of its comparison.
  for (std::size_t i = 0; i < sorted.size(); ++i)
    for (std::size_t j = 0; j < sorted.size(); ++j)
      EXPECT_EQ(judge::natural_less(sorted[i], sorted[j]), i < j) << '"' << sorted[i] << "\" \"" << sorted[j] << '"';
}

TEST(JudgeCases, Shown) {
  // The backslash is doubled so that a name holding a backslash and an n cannot be mistaken for
  // one holding a line feed. The nul row gives its length, since a string built from a bare
  // literal would stop before the zero byte.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"plain name", "plain name"},
      {"line\nfeed", "line\\nfeed"},
      {"cr\r", "cr\\r"},
      {"tab\t", "tab\\t"},
      {"back\\slash", "back\\\\slash"},
      {"\x7f\x80\xff", "\\x7f\\x80\\xff"},
      {std::string("nul\0", 4), "nul\\x00"},
  };
  for (const auto& [text, want] : rows) EXPECT_EQ(judge::shown(text), want);
}

TEST(Judge, OptionsInBothForms) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  const std::string ok = cases + "/ok.in";
  // Covers the --option=value form, while the other tests pass the value as an argument of its
  // own. The limits are wide enough for the ok case, so a value read wrongly shows as another
  // verdict or status.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--time-limit=1", harness::fixture("judged"), ok},
                                             {"--memory-limit=64", "--output-limit=1", harness::fixture("judged"), ok},
                                             {"--jobs=1", harness::fixture("judged"), ok},
                                             {"--tokens", "--case-sensitive", harness::fixture("judged"), ok}}) {
    const auto judged = judge(args);
    EXPECT_EQ(judged.status, 0) << args[0] << judged.err;
    EXPECT_EQ(lines(judged.out).back(), "1 case: 1 OK");
  }
  struct Row {
    std::vector<std::string> args;
    std::string err_start;
  };
  // The --jobs message is cut after "only " because the number that follows depends on the
  // machine. An unwritable report is refused like a usage error, before a verdict is printed.
  const std::vector<Row> rows = {
      {{"--jobs", "100000", harness::fixture("judged"), ok}, "conrt-judge: --jobs 100000: only "},
      {{"--jobs", "1.5", harness::fixture("judged"), ok}, "conrt-judge: --jobs needs a whole number"},
      {{"--case-sensitive", harness::fixture("judged"), ok}, "conrt-judge: --case-sensitive and"},
      {{"--tokens", "--validator", harness::fixture("validator"), harness::fixture("judged"), ok},
       "conrt-judge: --tokens and --validator exclude each other"},
      {{"--validator", "/nonexistent", harness::fixture("judged"), ok}, "conrt-judge: no validator program"},
      {{"--by-name=yes", harness::fixture("judged"), ok}, "conrt-judge: --by-name takes no value"},
      {{"--junit", "/nonexistent/report.xml", harness::fixture("judged"), ok}, "conrt-judge: cannot write"},
      {{"--frobnicate=1", harness::fixture("judged"), ok}, "conrt-judge: unknown option --frobnicate"},
  };
  for (const Row& row : rows) {
    const auto judged = judge(row.args);
    EXPECT_EQ(judged.status, 2) << row.err_start;
    EXPECT_EQ(judged.out, "");
    EXPECT_EQ(judged.err.substr(0, row.err_start.size()), row.err_start);
  }
}

// The verdicts and the summary of cases run side by side are those of the
// cases run one by one, in the same order.
TEST(Judge, JobsSideBySide) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  // Asking for more jobs than there are processors is refused, so the number is capped by what
  // this test may use.
  const int jobs = std::min(3, processors_at_hand());
  const std::vector<std::string> common = {"--time-limit", "0.5", "--memory-limit", "32", harness::fixture("judged"),
                                           cases};
  std::vector<std::string> side_by_side = {"--jobs", std::to_string(jobs)};
  side_by_side.insert(side_by_side.end(), common.begin(), common.end());
  // The two runs follow one another, so they do not take processor time from each other while the
  // 0.5 s limit applies.
  const auto one = judge(common), several = judge(side_by_side);
  std::vector<std::string> one_verdicts, several_verdicts;
  // Time and memory differ from run to run, so they are cut off before the lists are compared.
  for (const std::string& line : lines(one.out)) one_verdicts.push_back(verdict(line));
  for (const std::string& line : lines(several.out)) several_verdicts.push_back(verdict(line));
  EXPECT_EQ(several_verdicts, one_verdicts);
  EXPECT_EQ(several.status, one.status);
}

TEST(Judge, JobsPinEachProgramToOneProcessor) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  if (harness::bundled()) GTEST_SKIP() << "the hostile fixture works through Linux calls, the same in either build";
  Scratch folder;
  // The expected answer is 1 processor for each program. Three cases on at most two jobs also make
  // a job take up a second case.
  for (const char* name : {"a", "b", "c"}) {
    folder.write(std::string(name) + ".in", "processors 0\n");
    folder.write(std::string(name) + ".ans", "1\n");
  }
  const auto judged =
      judge({"--jobs", std::to_string(std::min(2, processors_at_hand())), harness::fixture("hostile"), folder.path()});
  EXPECT_EQ(lines(judged.out).back(), "3 cases: 3 OK") << judged.out;
}

TEST(Judge, JunitReport) {
  SKIP_WHEN_EMULATED(harness::judge_under_emulator);
  Scratch folder;
  const auto judged = judge({"--junit", folder / "report.xml", "--time-limit", "0.5", "--memory-limit", "32",
                             harness::fixture("judged"), cases + "/ok.in", cases + "/wrong.in"});
  EXPECT_EQ(judged.status, 1);
  const std::string report = read_text(folder / "report.xml");
  // Each piece stops before a measured time or the usage note, which change from run to run. A
  // wrong answer is counted under failures, not under errors.
  const std::vector<std::string> pieces = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"2\" failures=\"1\" errors=\"0\">\n",
      "<testsuite name=\"conrt-judge\" tests=\"2\" failures=\"1\" errors=\"0\" time=\"",
      "<testcase classname=\"conrt-judge\" name=\"ok\" time=\"",
      "<testcase classname=\"conrt-judge\" name=\"wrong\" time=\"",
      "<failure type=\"wrong answer\" message=\"wrong answer at byte 1, line 1: expected '5', got '6' (",
      "</testsuite>\n</testsuites>\n",
  };
  // Each search starts where the last piece ended, so the pieces have to appear in this order,
  // with anything allowed between them.
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    const std::size_t found = report.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << report;
    at = found + piece.size();
  }
  EXPECT_GT(judge_peak_kib(report), 0);
}

}  // namespace
