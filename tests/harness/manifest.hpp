// SPDX-License-Identifier: 0BSD
// What the build says about the programs it made: the tables it writes into
// the build tree (programs.tsv for the programs, fixtures.tsv for the test
// fixtures), one line per program under a header line naming the columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harness {

struct ProgramFacts {
  std::string name;
  std::string path;      // the built program
  bool checked = false;  // runs on conrt
  std::string bulk;      // the faults test's generator of a larger input
};

// Every program of the suite, in the build's order; empty when the build wrote
// no table.
const std::vector<ProgramFacts>& suite_programs();

// The built file named `name` in the table at `table` (its path column), or an
// empty string when the table has no such line.
std::string built_path(const std::string& table, std::string_view name);

}  // namespace harness
