// SPDX-License-Identifier: 0BSD
// A standard input that is non-blocking (a pipe left so by whoever started the
// program) is waited on, not taken as a failed read: every program, on the
// plain reader or the checked runtime, gives the answer it gives on a plain
// file, even though its first read finds the pipe empty (the harness feeds
// it late) and is told to try again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files.hpp"
#include "manifest.hpp"
#include "run.hpp"

namespace {

TEST(NonblockingInput, EveryProgramWaitsForItsInput) {
  const auto& programs = harness::suite_programs();
  ASSERT_FALSE(programs.empty()) << "the build listed no programs (programs.tsv)";
  const std::filesystem::path examples = std::filesystem::path(SUITE_SOURCE_DIR) / "examples";
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string input = harness::example_input(program.name);
    const auto result =
        harness::run(harness::program(program.name), input, {.source = harness::Source::nonblocking_pipe});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, harness::file_bytes(examples / (program.name + ".ans")));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

// The word programs, each outcome of their word read, on an input that comes
// late: the same bytes and status as on a plain file.
TEST(NonblockingInput, TheWordProgramsWaitForTheirWord) {
  struct Case {
    const char* program;
    std::string input, out, err;
    int status;
  };
  const std::string long_word(105, '1');
  const std::vector<Case> cases = {
      {"majcost", "123\n", "131", "", 0},
      {"majcost", "  \t3323310033133133001 7", "3323310122222222222", "", 0},
      {"majcost", "", "", "majcost: no word in the input\n", 1},
      {"majcost", long_word, "", "majcost: the word is longer than 100 characters\n", 1},
      {"majdigit", "1092", "11101\n", "", 0},
      {"majdigit", " \n", "", "majdigit: no number in the input\n", 1},
      {"majdigit", long_word, "", "majdigit: the number is longer than 104 digits\n", 1},
      {"majdigit2", "12 34", "0", "", 0},
      {"majdigit2", "1000", "1000", "", 0},
      {"majdigit2", "11a", "", "majdigit2: the number holds a character that is not a digit\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " on " + ::testing::PrintToString(c.input));
    const auto result =
        harness::run(harness::program(c.program), c.input, {.source = harness::Source::nonblocking_pipe});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
  }
}

}  // namespace
