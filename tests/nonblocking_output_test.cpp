// SPDX-License-Identifier: 0BSD
// A standard output that is non-blocking (a pipe left so by whoever started
// the program) is waited on when it is full, not taken as a failed write:
// every program writes all of its answer into such a pipe whose reader is
// slow, and ends as it ends on a regular file. Rows: every program on its
// example, and the programs whose answers run to megabytes on such answers,
// many times the pipe's capacity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files.hpp"
#include "manifest.hpp"
#include "run.hpp"

namespace {

std::string example(const std::string& name, const char* extension) {
  return harness::file_bytes(std::string(SUITE_SOURCE_DIR) + "/examples/" + name + extension);
}

// `count` grids of 500 x 500 cells holding one cross at the top left and
// zeros elsewhere: each grid's answer is the whole grid, about 250 KB for
// crossgrid and 500 KB for crossbatch.
std::string one_cross_grids(int count) {
  std::string grid = "500 500\n";
  for (int r = 1; r <= 500; ++r) {
    for (int c = 1; c <= 500; ++c) {
      const bool in_cross = (r == 2 && c >= 1 && c <= 3) || (c == 2 && r >= 1 && r <= 3);
      grid += in_cross ? "1 " : "0 ";
    }
    grid += '\n';
  }
  std::string text = std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) text += grid;
  return text;
}

void expect_whole_answer(const std::string& name, const std::string& input, const std::string& answer) {
  const auto result = harness::run(harness::program(name), input, {.sink = harness::Sink::nonblocking_pipe});
  EXPECT_EQ(result.signal, 0);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.out.size(), answer.size());
  EXPECT_TRUE(result.out == answer) << "the answer differs from the expected one";
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(NonblockingOutput, EveryProgramWritesItsExampleAnswer) {
  const auto& programs = harness::suite_programs();
  ASSERT_FALSE(programs.empty()) << "the build listed no programs (programs.tsv)";
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    expect_whole_answer(program.name, example(program.name, ".in"), example(program.name, ".ans"));
  }
}

TEST(NonblockingOutput, LargeAnswersAreWrittenWhole) {
  struct Case {
    const char* program;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"crossgrid", one_cross_grids(20)},  // the plain output buffer
      {"crossbatch", one_cross_grids(5)},  // the checked runtime's writes (five grids at most)
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.program);
    // The answer the program writes into a regular file, where no write has
    // to wait.
    const auto on_file = harness::run(harness::program(row.program), row.input);
    ASSERT_EQ(on_file.status, 0);
    ASSERT_GT(on_file.out.size(), std::size_t{2} << 20) << "an answer many times a pipe's capacity";
    expect_whole_answer(row.program, row.input, on_file.out);
  }
}

}  // namespace
