// SPDX-License-Identifier: 0BSD
// What the built programs link: the plain programs nothing of the run-time
// error stop's machinery (the fault handlers with their stack of 256 KiB,
// the stack walk and the unwinder under it), the checked programs all of it.
// Told by a name every build keeps, stripped or not: the system call that
// gives the fault handlers their stack, named in the program's import table
// or its symbol table (on Windows the one that keeps stack in reserve for
// them; the C++ library there installs exception handlers of its own).
#include <gtest/gtest.h>

#include <string>

#include "files.hpp"
#include "manifest.hpp"
#include "run.hpp"
#include "target.hpp"

namespace {

bool links_the_fault_handlers(const std::string& program) {
  const std::string marker = harness::windows() ? "SetThreadStackGuarantee" : "sigaltstack";
  return harness::file_bytes(program).find(marker) != std::string::npos;
}

TEST(ProgramLinkage, OnlyTheCheckedProgramsLinkTheFaultMachinery) {
  ASSERT_FALSE(harness::suite_programs().empty());
  for (const auto& facts : harness::suite_programs()) {
    SCOPED_TRACE(facts.name);
    EXPECT_EQ(links_the_fault_handlers(harness::program(facts.name)), facts.checked);
  }
}

}  // namespace
