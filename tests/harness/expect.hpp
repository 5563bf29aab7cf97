// Expectations shared by the end-to-end tests.
#pragma once

#include <string>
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

// The 1-based number of the first line of `path` that holds `needle`; 0 if none.
int line_holding(const std::string& path, const std::string& needle);

// addr2line's "<file name>:<line>" for an address of a built program.
std::string source_place(const std::string& program, const std::string& address);

}  // namespace harness
