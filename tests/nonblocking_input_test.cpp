// A standard input that is non-blocking (a pipe left so by whoever started the
// program) is waited on, not taken as a failed read: a program that reads
// through its own reader or the checked runtime gives the answer it gives on
// a plain file, even though its first read finds the pipe empty and is told
// to try again. The three word programs read through the C library, which
// takes "try again" as a failed read: they either answer (when the input came
// before their first read) or say that standard input cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run.hpp"

namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream all;
  all << file.rdbuf();
  return all.str();
}

TEST(NonblockingInput, EveryProgramWaitsForItsInput) {
  int programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SUITE_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".in") continue;
    const std::string name = entry.path().stem();
    SCOPED_TRACE(name);
    ++programs;
    const std::string input = contents(entry.path());
    auto answer = entry.path();
    answer.replace_extension(".ans");
    const auto result =
        harness::run(harness::program(name), input, {.source = harness::Source::nonblocking_pipe});
    EXPECT_EQ(result.signal, 0);
    const bool library_reads = name == "majdigit2" || name == "majdigit" || name == "majcost";
    if (library_reads && result.status != 0) {
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, name + ": cannot read standard input\n");
      EXPECT_EQ(result.status, 1);
      continue;
    }
    EXPECT_EQ(result.out, contents(answer));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_EQ(programs, 11);
}

}  // namespace
