// SPDX-License-Identifier: 0BSD
// Expectations shared by the end-to-end tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "run.hpp"

namespace harness {

// A run that ended by itself with exactly `out` on standard output, `err` on
// standard error and exit status `status`.
void expect_result(const Result& result, const std::string& out, int status, const std::string& err = "");

// One row of a plain program's table of runs.
struct Case {
  std::string name;
  std::string input;
  std::string out;
  int status = 0;
  std::string err = "";
};

// Runs `program` on each row's input and expects the row's exact result.
void expect_cases(const std::string& program, const std::vector<Case>& cases, const Options& options = {});

// `piece` written `times` times.
std::string repeat(const std::string& piece, int times);

// A checked program's run: nothing on standard error; a normal end with `own`
// as its output when `number` is 0, else its own output `own` followed by a
// well-formed message of run-time error `number` with `trace_lines` back-trace
// lines (any number when -1) and exit status `number` modulo 256. Returns the
// error place ("" after a normal end).
std::string expect_checked(const Result& result, const std::string& own, int number, int trace_lines = 1);

// A checked program's run of `input` through expect_checked: `out` is the
// program's own output, `stop` 0 for a normal end or the run-time error
// number. Returns the error place ("" after a normal end).
std::string expect_checked_run(const std::string& program, const std::string& input, const std::string& out, int stop,
                               const Options& options = {}, int trace_lines = 1);

// One row of a checked program's table of runs.
struct CheckedCase {
  std::string name;
  std::string input;
  std::string out;  // everything the program itself writes
  int stop = 0;     // 0 for a normal end, else the run-time error number
};

// Runs `program` on each row's input and expects the row's output and end.
void expect_checked_cases(const std::string& program, const std::vector<CheckedCase>& cases,
                          const Options& options = {}, int trace_lines = 1);

// The lines of a checked program's source, programs/<name>/<name>.cpp, as
// its error places name them: "<name>.cpp:<line>".
class SourceLines {
 public:
  explicit SourceLines(std::string name) : name_(std::move(name)) {}
  // The `nth` line holding `needle`; line 0 when there is none.
  std::string at(const std::string& needle, int nth = 1) const;
  // The line after it: the io_check that follows a read or write.
  std::string after(const std::string& needle, int nth = 1) const;
  const std::string& name() const { return name_; }

 private:
  int line(const std::string& needle, int nth) const;
  std::string name_;
};

// One way to stop a checked program: the run-time error `number` after the
// program's own output `own`, at the source line `line` ("" when the place is
// not looked at).
struct StopCase {
  std::string name;
  std::string input;
  int number;
  std::string line;
  Options options{};
  std::string own = "";
};

// Runs the program of `source` on each row; where the row names a line and
// the build has debug information, the error place must stand for it.
void expect_stops(const SourceLines& source, const std::vector<StopCase>& cases);

// The 1-based number of the first line of `path` that holds `needle`; 0 if none.
int line_holding(const std::string& path, const std::string& needle);

// addr2line's "<file name>:<line>" for an address of a built program.
std::string source_place(const std::string& program, const std::string& address);

}  // namespace harness
