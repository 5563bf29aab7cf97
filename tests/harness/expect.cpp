// SPDX-License-Identifier: 0BSD
#include "expect.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pe_image.hpp"
#include "target.hpp"

namespace harness {

// Turns finished program runs into GoogleTest expectations. Table functions run each row through
// the harness and pass the result to one of two checkers, one for plain programs and one for
// programs that report numbered run-time errors. For the latter, the error place taken from the
// output is translated by addr2line into a file and line, then compared with a line found by
// searching the program's source text. The checks are non-fatal, so one bad row does not keep
// later rows from running.
void expect_result(const Result& result, const std::string& out, int status, const std::string& err) {
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.out, out);
  EXPECT_TRUE(result.platform_line_ends) << "an LF without CR before it from a text-mode stream";
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(result.status, status);
}

void expect_cases(const std::string& program, const std::vector<Case>& cases, const Options& options) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_result(run(program, c.input, options), c.out, c.status, c.err);
  }
}

std::string repeat(const std::string& piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

std::string expect_checked(const Result& result, const std::string& own, int number, int trace_lines) {
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.err, "");
  // An exit status holds only eight bits, so error 201 is expected as 201, while 257 would be
  // expected as 1.
  EXPECT_EQ(result.status, number % 256);
  if (number == 0) {
    EXPECT_EQ(result.out, own);
    return "";
  }
  std::string before;
  Stop stop;
  // An empty string from parse_stop means the message was well formed. On failure the checks below
  // still run on whatever before and stop then hold, so the raw output is printed here to explain
  // them.
  EXPECT_EQ(parse_stop(result.out, &before, &stop), "") << result.out;
  EXPECT_EQ(before, own);
  EXPECT_EQ(stop.number, number);
  if (trace_lines >= 0) {
    EXPECT_EQ(stop.trace.size(), static_cast<std::size_t>(trace_lines));
  }
  return stop.place;
}

std::string expect_checked_run(const std::string& program, const std::string& input, const std::string& out, int stop,
                               const Options& options, int trace_lines) {
  return expect_checked(run(program, input, options), out, stop, trace_lines);
}

void expect_checked_cases(const std::string& program, const std::vector<CheckedCase>& cases, const Options& options,
                          int trace_lines) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_checked_run(program, c.input, c.out, c.stop, options, trace_lines);
  }
}

int SourceLines::line(const std::string& needle, int nth) const {
  std::ifstream file(std::string(SUITE_SOURCE_DIR) + "/programs/" + name_ + "/" + name_ + ".cpp");
  std::string text;
  // The short-circuit matters: nth is decremented only on lines that hold the needle. With nth = 2
  // the first match lowers it to 1 and the second to 0, which returns that line. A file that
  // cannot be opened yields 0, like a missing needle.
  for (int number = 1; std::getline(file, text); ++number)
    if (text.find(needle) != std::string::npos && --nth == 0) return number;
  return 0;
}

std::string SourceLines::at(const std::string& needle, int nth) const {
  return name_ + ".cpp:" + std::to_string(line(needle, nth));
}

std::string SourceLines::after(const std::string& needle, int nth) const {
  const int found = line(needle, nth);
  return name_ + ".cpp:" + std::to_string(found == 0 ? 0 : found + 1);
}

namespace {

// What the target cannot give a row's run of the program at `path`, or
// nullptr: a failing call where there is no way to make one fail, and under
// wine a pseudo-terminal, which becomes a console of wine's own.
const char* unavailable_on_target(const std::string& path, const Options& options) {
  if (const char* why = failing_calls_unavailable(path, options)) return why;
  if (windows() && options.sink == Sink::terminal) return terminal_under_wine;
  return nullptr;
}

}  // namespace

void expect_stops(const SourceLines& source, const std::vector<StopCase>& cases) {
  const std::string path = program(source.name());
  std::string not_run;  // the rows the target cannot run, each with its reason
  for (const auto& c : cases) {
    if (const char* why = unavailable_on_target(path, c.options)) {
      not_run += "\n  " + c.name + ": " + why;
      continue;
    }
    SCOPED_TRACE(c.name);
    if (!c.line.empty()) {
      EXPECT_NE(c.line, source.name() + ".cpp:0") << "no such source line";
    }
    const std::string place = expect_checked_run(path, c.input, c.own, c.number, c.options);
    if (!c.line.empty() && !bundled()) {  // needs debug information
      EXPECT_EQ(source_place(started_file(path, c.options), place), c.line);
    }
  }
  // Skipping comes after the loop because GTEST_SKIP returns from the function; rows the target
  // can run have been checked by then.
  if (!not_run.empty()) GTEST_SKIP() << emulated_platform() << ": rows not run:" << not_run;
}

int line_holding(const std::string& path, const std::string& needle) {
  std::ifstream file(path);
  std::string line;
  for (int number = 1; std::getline(file, line); ++number)
    if (line.find(needle) != std::string::npos) return number;
  return 0;
}

namespace {

// What the message's offsets count from in the addresses addr2line takes: a
// Windows image's base, an ELF program's start (0 when it is
// position-independent).
std::uint64_t offset_base(const std::string& program) {
  std::ifstream file(program, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto image = symbolize::read_pe_image(bytes);
  // The PE reader is tried first, then ELF; a file neither accepts counts from 0.
  if (!image) image = symbolize::read_elf_image(bytes);
  return image ? image->offset_base : 0;
}

}  // namespace

std::string source_place(const std::string& program, const std::string& address) {
  std::uint64_t offset = 0;
  // Text that does not parse as hexadecimal leaves the offset at 0.
  std::istringstream(address) >> std::hex >> offset;
  std::ostringstream hex;
  // Addition binds tighter than <<, so the sum is what gets printed: base 0x400000 and offset
  // 0x1a2b give 401a2b.
  hex << std::hex << offset_base(program) + offset;
  const std::string command = target().addr2line + " -e " + program + " 0x" + hex.str();
  std::string answer;
  // If the pipe cannot be opened the answer stays empty, and so does the returned place.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 512> chunk;
    while (fgets(chunk.data(), chunk.size(), pipe)) answer += chunk.data();
    pclose(pipe);
  }
  // Keeps the text after the last slash up to the first space or newline: "/src/gapwalk.cpp:41
  // (discriminator 2)" becomes "gapwalk.cpp:41", the form SourceLines produces.
  const auto slash = answer.rfind('/');
  answer = answer.substr(slash == std::string::npos ? 0 : slash + 1);
  return answer.substr(0, answer.find_first_of(" \n"));
}

}  // namespace harness
