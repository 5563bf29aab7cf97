// crossbatch end to end: coverings and their numbering per test case, the
// acceptance rule, the input layout (count and header lines discarded, cells
// free), values kept as their low 16 bits, the 16-bit cross counter, output
// only after all input, and the capacity guards (five test cases, 500 x 500).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

struct Case {
  const char* name;
  std::string input;
  std::string out;  // everything the program itself writes
  int stop;         // 0 for a normal end, else the run-time error number
};

// Runs crossbatch on `input`; returns the error place of a stop ("" otherwise).
std::string expect_run(const std::string& input, const std::string& out, int stop_number,
                       const harness::Options& options = {}) {
  return harness::expect_checked(harness::run(harness::program("crossbatch"), input, options), out, stop_number);
}

// Output lines from one digit per cell: each number followed by a space,
// each line ended by CR LF.
std::string rows(std::initializer_list<const char*> lines) {
  std::string all;
  for (const char* line : lines) {
    for (const char* c = line; *c; ++c) (all += *c) += ' ';
    all += "\r\n";
  }
  return all;
}

const std::string rejected = "-1\r\n";

// The worked example and its covering.
const std::string example = "4 5\n0 1 0 0 0\n1 1 1 1 0\n0 1 1 1 1\n0 0 0 1 0\n";
const std::string example_out = rows({"01000", "11120", "01222", "00020"});
const std::string plus = "3 3\n0 1 0\n1 1 1\n0 1 0\n";
const std::string plus_out = rows({"010", "111", "010"});
const std::string zeros_out = rows({"000", "000", "000"});

TEST(Crossbatch, Coverings) {
  const std::vector<Case> table = {
      {"worked example", "1\n" + example, example_out, 0},
      {"an uncovered 1 rejects", "1\n4 5\n0 1 0 0 0\n1 1 1 1 0\n0 1 1 1 1\n1 0 0 1 0\n", rejected, 0},
      {"numbering starts again per test case", "2\n" + example + plus, example_out + plus_out, 0},
      {"each test case has its own cover grid", "3\n" + plus + plus + plus, plus_out + plus_out + plus_out, 0},
      {"a rejected test case between two", "3\n" + plus + "3 3\n1 1 1\n1 1 1\n1 1 1\n" + plus,
       plus_out + rejected + plus_out, 0},
      {"five test cases", "5\n" + plus + example + "2 2\n0 0 0 0\n" + plus + "3 3\n0 0 0 0 0 0 0 0 0\n",
       plus_out + example_out + rejected + plus_out + zeros_out, 0},
      {"a grid of zeros is accepted", "1\n3 3\n0 0 0\n0 0 0\n0 0 0\n", zeros_out, 0},
      {"a lone 1 cannot be covered", "1\n3 3\n0 0 0\n0 1 0\n0 0 0\n", rejected, 0},
      {"cells beyond the grid, left by an earlier one, are never looked at",
       "2\n" + example + "3 3\n0 0 1\n0 1 1\n0 0 1\n", example_out + rejected, 0},
      {"crosses never overlap", "1\n4 4\n0 1 1 0\n1 1 1 1\n1 1 1 1\n0 1 1 0\n", rejected, 0},
      {"two crosses side by side", "1\n3 6\n0 1 0 0 1 0\n1 1 1 1 1 1\n0 1 0 0 1 0\n", rows({"010020", "111222", "010020"}),
       0},
      {"other values are never covered and print as 0", "1\n3 4\n0 1 0 2\n1 1 1 -1\n0 1 0 7\n",
       rows({"0100", "1110", "0100"}), 0},
      {"a 2 where the centre would be", "1\n3 3\n0 1 0\n1 2 1\n0 1 0\n", rejected, 0},
      {"fewer than 3 rows, all zeros", "1\n2 3\n0 0 0\n0 0 0\n", rejected, 0},
      {"fewer than 3 columns", "1\n3 2\n0 0\n0 0\n0 0\n", rejected, 0},
      {"cells of a small grid are still read", "2\n2 2\n1 1\n1 1\n" + plus, rejected + plus_out, 0},
      {"0 rows: no cell is read", "2\n0 5\n" + plus, rejected + plus_out, 0},
      {"negative columns: no cell is read", "2\n4 -1\n" + plus, rejected + plus_out, 0},
      {"32767 rows of no columns", "2\n32767 0\n" + plus, rejected + plus_out, 0},
      {"no test case", "0\n3 3\n", "", 0},
      {"a negative count", "-2\n" + plus, "", 0},
      {"empty input", "", "", 0},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    expect_run(c.input, c.out, c.stop);
  }
}

// The count line and each header line lose their rest; cells are read
// without discarding anything.
TEST(Crossbatch, InputLayout) {
  const std::vector<Case> table = {
      {"rest of the count line is discarded", "1 9 9\n" + plus, plus_out, 0},
      {"rest of a header line is discarded", "1\n3 3 1 1 1 1\n0 1 0\n1 1 1\n0 1 0\n", plus_out, 0},
      {"cells on the header line are lost", "1\n3 3 0 1 0 1 1 1 0 1 0\n", zeros_out, 0},
      {"cells all on one line", "1\n3 3\n0 1 0 1 1 1 0 1 0", plus_out, 0},
      {"one cell per line", "1\n3 3\n0\n1\n0\n1\n1\n1\n0\n1\n0\n", plus_out, 0},
      {"counts over several lines", "1\n\n3\n3\n0 1 0 1 1 1 0 1 0\n", plus_out, 0},
      {"CR LF line ends", "1\r\n3 3 5\r\n0 1 0\r\n1 1 1\r\n0 1 0\r\n", plus_out, 0},
      {"missing cells are 0", "1\n3 3\n0 0 0 0", zeros_out, 0},
      {"missing counts: no rows", "2\n" + plus, plus_out + rejected, 0},
      {"hexadecimal cells", "1\n3 3\n0 $1 0 %1 &1 0x1 0 +1 0\n", plus_out, 0},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    expect_run(c.input, c.out, c.stop);
  }
}

// Every value read is kept as its low 16 bits, with no check.
TEST(Crossbatch, SixteenBitValues) {
  const std::vector<Case> table = {
      {"a cell of 65537 is 1", "1\n3 3\n0 65537 0\n1 1 1\n0 -131071 0\n", plus_out, 0},
      {"a cell of 65536 is 0", "1\n3 3\n0 1 0\n1 65536 1\n0 1 0\n", rejected, 0},
      {"a row count of 65539 is 3", "1\n65539 3\n" + plus.substr(4), plus_out, 0},
      {"a column count of -65533 is 3", "1\n3 -65533\n" + plus.substr(4), plus_out, 0},
      {"a count of test cases of 65537 is 1", "65537\n" + plus, plus_out, 0},
      {"a count of 65536 is no test case", "65536\n" + plus, "", 0},
      {"a row count of 40000 is negative: no rows", "2\n40000 3\n" + plus, rejected + plus_out, 0},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    expect_run(c.input, c.out, c.stop);
  }
}

int source_line(const std::string& needle) {
  return harness::line_holding(std::string(SUITE_SOURCE_DIR) + "/programs/crossbatch/crossbatch.cpp", needle);
}

// "crossbatch.cpp:<line>" of an error place.
std::string place_line(const std::string& place) {
  return harness::source_place(harness::program("crossbatch"), place);
}

std::string at(const std::string& needle) { return "crossbatch.cpp:" + std::to_string(source_line(needle)); }

std::string repeat(int count, const std::string& text) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

// Stops come before any output: nothing is written until all input is read.
TEST(Crossbatch, Stops) {
  struct Stop {
    const char* name;
    std::string input;
    int number;
    std::string line;  // "" when the place is not looked at
  };
  const std::string sixth = at("range_check(TEST, 1, most_tests)");
  const std::string row = at("range_check(ROW, 1, most_cells)");
  const std::string column = at("range_check(COL, 1, most_cells)");
  const std::vector<Stop> table = {
      {"a malformed cell", "1\n3 3\n0 1 x\n", 106, ""},
      {"a malformed header after a complete test case", "2\n" + plus + "3 x\n", 106, ""},
      {"a malformed count", "1.0\n" + plus, 106, ""},
      {"a cell beyond 32 bits", "1\n3 3\n0 1 4294967296\n", 106, ""},
      {"a sixth test case", "6\n" + repeat(6, plus), 201, sixth},
      {"a sixth test case: its header is never read", "6\n" + repeat(5, plus) + "x x\n", 201, sixth},
      {"a sixth test case after missing input", "6\n", 201, sixth},
      {"a 501st column: the cell is never read", "1\n3 501\n" + repeat(500, "0 ") + "x\n", 201, column},
      {"a 501st row", "1\n501 1\n" + repeat(500, "0\n") + "x\n", 201, row},
      {"a 501-column grid in the second test case", "2\n" + plus + "1 600\n", 201, column},
      {"the 500th column is read", "1\n3 501\n" + repeat(499, "0 ") + "x\n", 106, ""},
  };
  ASSERT_NE(sixth, "crossbatch.cpp:0");
  ASSERT_NE(row, "crossbatch.cpp:0");
  ASSERT_NE(column, "crossbatch.cpp:0");
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    const std::string place = expect_run(c.input, "", c.number);
    if (!c.line.empty()) {
      if (!harness::bundled()) {  // needs debug information
        EXPECT_EQ(place_line(place), c.line);
      }
    }
  }
}

TEST(Crossbatch, OutputThatCannotBeWrittenStopsWith101) {
  for (auto sink : {harness::Sink::full, harness::Sink::closed_pipe}) {
    auto result = harness::run(harness::program("crossbatch"), "1\n" + plus, {.sink = sink});
    EXPECT_EQ(result.status, 101);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.err, "");
  }
}

// On a terminal every cell is written out as its own statement ends; the
// bytes are the same as on a file.
TEST(Crossbatch, SameBytesOnATerminal) {
  auto result = harness::run(harness::program("crossbatch"), "2\n" + example + "2 2\n", {.sink = harness::Sink::terminal});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, example_out + rejected);
}

// A grid that is exactly a tiling of crosses, with the cells of the crosses
// that would leave the grid set to 0: the greedy scan meets the tiling's
// centres in row-major order, so the k-th of them carries number k, taken as
// a signed 16-bit number.
struct Tiling {
  std::string input;   // "rows cols" and the cells
  std::string output;  // the expected covering
  int crosses = 0;
};

Tiling tiling(int rows, int cols) {
  std::vector<std::vector<int>> number(rows + 2, std::vector<int>(cols + 2, 0));
  Tiling t;
  for (int r = 2; r < rows; ++r)
    for (int c = 2; c < cols; ++c)
      if ((r + 2 * c) % 5 == 0) {
        const auto k = static_cast<std::int16_t>(static_cast<std::uint16_t>(++t.crosses));
        number[r][c] = number[r - 1][c] = number[r + 1][c] = number[r][c - 1] = number[r][c + 1] = k;
      }
  t.input = std::to_string(rows) + " " + std::to_string(cols) + "\n";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      t.input += number[r][c] != 0 ? "1 " : "0 ";
      t.output += std::to_string(number[r][c]) + " ";
    }
    t.input += "\n";
    t.output += "\r\n";
  }
  return t;
}

TEST(Crossbatch, CrossNumbersWrapAfter32767) {
  const Tiling t = tiling(500, 500);
  ASSERT_GT(t.crosses, 32768);
  ASSERT_NE(t.output.find(" -32768 "), std::string::npos);
  expect_run("1\n" + t.input, t.output, 0);
}

TEST(Crossbatch, FiveGridsAtCapacity) {
  const Tiling big = tiling(500, 500), tall = tiling(500, 3), wide = tiling(3, 500);
  expect_run("5\n" + big.input + tall.input + wide.input + plus + big.input,
             big.output + tall.output + wide.output + plus_out + big.output, 0);
}

}  // namespace
