// SPDX-License-Identifier: 0BSD
// The harness itself: every way of running a program leaves no descriptor of
// the test process open, a pipe held open still delivers every byte, the
// failing call is counted among the program's reads and writes, and fuzz
// seeds are kept exactly when asked for.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "expect.hpp"
#include "files.hpp"
#include "target.hpp"

namespace {

using harness::Sink;
using harness::Source;

int open_descriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

TEST(Harness, RunsLeaveNoDescriptorOpen) {
  const std::string tokens = harness::fixture("tokens");
  harness::run(tokens, "1 5");  // anything opened once for good is open from here on
  const int before = open_descriptors();
  for (const Source source : {Source::bytes, Source::pipe, Source::open_pipe, Source::closed, Source::directory}) {
    for (const Sink sink : {Sink::file, Sink::pipe, Sink::terminal, Sink::full, Sink::closed_pipe}) {
      harness::run(tokens, "1 5\n", {.source = source, .sink = sink});
      harness::run(tokens, "1 5\n", {.source = source, .sink = sink, .fail_call = 2});
    }
  }
  {
    harness::Terminal terminal(harness::fixture("lines"));
    terminal.send("1\n2\n3\n4\n");
    std::string rest;
    EXPECT_EQ(terminal.finish(&rest), 0);
  }
  {
    harness::Terminal typed(harness::fixture("lines"), harness::TerminalInput::typed);
  }  // ended while it waits for input
  EXPECT_EQ(open_descriptors(), before);
}

// Input larger than a pipe holds, through a pipe closed after it and through
// one held open: every byte arrives, in order.
TEST(Harness, PipesDeliverEveryByte) {
  std::string input = "20000", out;
  for (int i = 0; i < 20000; ++i) input += " " + std::to_string(i), out += std::to_string(i) + "\r\n";
  input += "\n";
  for (const Source source : {Source::pipe, Source::open_pipe}) {
    SCOPED_TRACE(source == Source::pipe ? "pipe" : "held open");
    harness::expect_checked_run(harness::fixture("tokens"), input, out, 0, {.source = source, .sink = Sink::pipe});
  }
}

// The count of system calls covers reads and writes on descriptors 0 and 1;
// a failing call beyond the last one fails nothing.
TEST(Harness, FailingCallsAreCountedAmongReadsAndWrites) {
  const auto counted = harness::run(harness::fixture("tokens"), "1 5\n", {.fail_call = 1000});
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.out, "5\r\n");
  EXPECT_EQ(counted.io_calls, 2);  // one read of all the input, one write at the end
  EXPECT_FALSE(counted.failed_write);
  const auto read = harness::run(harness::fixture("tokens"), "1 5\n", {.fail_call = 1});
  EXPECT_FALSE(read.failed_write);
  EXPECT_EQ(read.status, 5);
  const auto write = harness::run(harness::fixture("tokens"), "1 5\n", {.fail_call = 2});
  EXPECT_TRUE(write.failed_write);
  EXPECT_EQ(write.status, 101);
}

// Seeds go to <dir>/<program>/<hash> while SUITE_SEED_DIR is set, and nowhere
// otherwise.
TEST(Harness, SeedsAreKeptOnlyWhenAskedFor) {
  const std::string dir = testing::TempDir() + "harness_seeds_" + std::to_string(getpid());
  const std::string input = std::string("7 \0 seed", 8);
  const char* outer = getenv("SUITE_SEED_DIR");  // set when `make fuzz` runs the suite
  const std::string outer_dir = outer == nullptr ? "" : outer;
  setenv("SUITE_SEED_DIR", dir.c_str(), 1);
  harness::run(harness::fixture("tokens"), input);
  unsetenv("SUITE_SEED_DIR");
  harness::run(harness::fixture("tokens"), "not kept");
  if (outer != nullptr) setenv("SUITE_SEED_DIR", outer_dir.c_str(), 1);

  std::vector<std::string> kept;
  if (DIR* folder = opendir((dir + "/tokens").c_str())) {
    while (const dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') kept.push_back(entry->d_name);
    closedir(folder);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].size(), 16u);
  EXPECT_EQ(harness::file_bytes(dir + "/tokens/" + kept[0]), input);
  unlink((dir + "/tokens/" + kept[0]).c_str());
  rmdir((dir + "/tokens").c_str());
  rmdir(dir.c_str());
}

}  // namespace

// A plain Windows program's text-mode output turned back into the bytes it
// wrote, so that one table of expected bytes serves every platform; an LF
// without its CR is no text-mode image.
TEST(Harness, TextModeOutputGivesBackTheBytesWritten) {
  struct Row {
    const char* name;
    std::string text_mode, written;
    bool exact;
  };
  const std::vector<Row> table = {
      {"empty", "", "", true},
      {"no line end", "12", "12", true},
      {"one line", "12\r\n", "12\n", true},
      {"lines and an empty one", "1\r\n\r\n2\r\n", "1\n\n2\n", true},
      {"a CR of its own before a line end", "1\r\r\n", "1\r\n", true},
      {"a CR not before a line end", "1\r2\r\n", "1\r2\n", true},
      {"a bare LF first", "\n", "\n", false},
      {"a bare LF after a line", "1\r\n2\n", "1\n2\n", false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    bool exact = false;
    EXPECT_EQ(harness::written_bytes(row.text_mode, &exact), row.written);
    EXPECT_EQ(exact, row.exact);
  }
}
