// SPDX-License-Identifier: 0BSD
// Error places and back-trace lines of a checked program, as addr2line reads
// them: each failing check names its own source line, each back-trace line
// the call of the routine it returns to, and no two checks or calls share a
// place, however alike their code is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

const std::string fixture_source = std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/places.cpp";

// "places.cpp:<line>" of the line marked `marker`.
std::string marked_line(const std::string& marker) {
  const int line = harness::line_holding(fixture_source, "// " + marker);
  EXPECT_GT(line, 0) << marker;
  return "places.cpp:" + std::to_string(line);
}

// A return address points after its call; the byte before it is the call's.
std::string call_of(const std::string& return_address) {
  char text[17];
  std::snprintf(text, sizeof text, "%llX", std::stoull(return_address, nullptr, 16) - 1);
  return text;
}

struct Case {
  const char* name;
  const char* input;
  int number;
  const char* place;               // the marker of the failing check
  std::vector<const char*> calls;  // markers of the calls in the back-trace, innermost first
};

const std::vector<Case> table = {
    {"range check in main", "1 1", 201, "place: range first", {}},
    {"the same range check again", "2 1", 201, "place: range second", {}},
    {"addition", "3 1", 215, "place: add first", {}},
    {"the same addition again", "4 1", 215, "place: add second", {}},
    {"subtraction", "5 2", 215, "place: sub first", {}},
    {"the same subtraction again", "6 2", 215, "place: sub second", {}},
    {"a procedure", "7 1", 201, "place: inside", {"call: inside first"}},
    {"the same procedure called again", "8 1", 201, "place: inside", {"call: inside second"}},
    {"two procedures down", "9 1", 201, "place: inside", {"call: pass_down", "call: pass_down first"}},
    {"two procedures down, called again", "10 1", 201, "place: inside", {"call: pass_down", "call: pass_down second"}},
    {"pending read error", "0 0 x", 106, "place: read first", {}},
    {"the same read error again", "0 0 1 x", 106, "place: read second", {}},
};

// Runs every row on `program`: the error place names the check's line, and
// the back-trace has one line per active routine; when `calls_apart`, each of
// those lines names the call it returns to.
void expect_places(const std::string& program, bool calls_apart) {
  std::set<std::string> places, returns_into_main;
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    const auto result = harness::run(program, c.input);
    const int trace_lines = static_cast<int>(c.calls.size()) + 1;
    const std::string place = harness::expect_checked(result, "", c.number, trace_lines);
    EXPECT_EQ(harness::source_place(program, place), marked_line(c.place));
    places.insert(place);

    std::string own;
    harness::Stop stop;
    ASSERT_EQ(harness::parse_stop(result.out, &own, &stop), "");
    ASSERT_EQ(stop.trace.size(), static_cast<std::size_t>(trace_lines));
    if (!calls_apart) continue;
    for (std::size_t i = 0; i < c.calls.size(); ++i)
      EXPECT_EQ(harness::source_place(program, call_of(stop.trace[i])), marked_line(c.calls[i])) << "line " << i;
    if (!c.calls.empty()) returns_into_main.insert(stop.trace[c.calls.size() - 1]);
  }
  EXPECT_EQ(places.size(), table.size() - 3);  // the procedure's one check fails in four rows
  if (calls_apart) {
    EXPECT_EQ(returns_into_main.size(), 4u);
  }
}

TEST(ErrorPlaces, EachCheckAndEachCallNamesItsOwnLine) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information for addr2line";
  expect_places(harness::fixture("places"), true);
}

// The same program built with only the flags of the pkg-config module, none
// of GCC's merging options: the checks keep their own places all the same.
// Under GCC two calls of one procedure may then share a return; clang keeps
// them apart through the procedure's attributes.
TEST(ErrorPlaces, ChecksKeepTheirPlacesWithoutMergingOptions) {
  if (harness::bundled()) GTEST_SKIP() << "built from the library and header alone, not as a bundle";
#if defined(__clang__)
  expect_places(harness::fixture("places_plain"), true);
#else
  expect_places(harness::fixture("places_plain"), false);
#endif
}

}  // namespace
