// SPDX-License-Identifier: 0BSD
// crossbatch end to end: coverings and their numbering per test case, the
// acceptance rule, the input layout (count and header lines discarded, cells
// free), values kept as their low 16 bits, the 16-bit cross counter, output
// only after all input, and the capacity guards (five test cases, 500 x 500).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cases/cross_arms.hpp"
#include "expect.hpp"
#include "target.hpp"

namespace {

using harness::CheckedCase;

std::string expect_run(const std::string& input, const std::string& out, int stop) {
  return harness::expect_checked_run(harness::program("crossbatch"), input, out, stop);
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
  const std::vector<CheckedCase> table = {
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
      {"two crosses side by side", "1\n3 6\n0 1 0 0 1 0\n1 1 1 1 1 1\n0 1 0 0 1 0\n",
       rows({"010020", "111222", "010020"}), 0},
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
  harness::expect_checked_cases(harness::program("crossbatch"), table);
}

// Each cell of a would-be cross left out in turn, the centre and each arm,
// in the middle and at every edge: a spoiled cross is not placed, its 1s
// stay uncovered and the test case is rejected; an intact one is written
// with its number, 2 after a first cross.
TEST(Crossbatch, EveryArmOfACrossSingly) {
  std::vector<CheckedCase> table = {
      {"right arm missing at the middle of 3 x 3", "1\n3 3\n0 1 0\n1 1 0\n0 1 0\n", rejected, 0},
  };
  for (const auto& [spoil_with, after_first] : {std::pair{0, false}, std::pair{2, false}, std::pair{0, true}}) {
    for (const cross_arms::Case& one : cross_arms::cases(spoil_with, after_first)) {
      std::string out;
      bool uncovered = false;
      for (std::size_t r = 0; r < one.cells.size(); ++r) {
        for (std::size_t c = 0; c < one.cells[r].size(); ++c) {
          uncovered |= one.cells[r][c] == 1 && one.cover[r][c] == 0;
          out += std::to_string(one.cover[r][c]) + " ";
        }
        out += "\r\n";
      }
      table.push_back({one.name + ", spoiled by " + std::to_string(spoil_with), "1\n" + cross_arms::input(one.cells),
                       uncovered ? rejected : out, 0});
    }
  }
  harness::expect_checked_cases(harness::program("crossbatch"), table);
}

// The count line and each header line lose their rest; cells are read
// without discarding anything.
TEST(Crossbatch, InputLayout) {
  const std::vector<CheckedCase> table = {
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
  harness::expect_checked_cases(harness::program("crossbatch"), table);
}

// Every value read is kept as its low 16 bits, with no check.
TEST(Crossbatch, SixteenBitValues) {
  const std::vector<CheckedCase> table = {
      {"a cell of 65537 is 1", "1\n3 3\n0 65537 0\n1 1 1\n0 -131071 0\n", plus_out, 0},
      {"a cell of 65536 is 0", "1\n3 3\n0 1 0\n1 65536 1\n0 1 0\n", rejected, 0},
      {"a row count of 65539 is 3", "1\n65539 3\n" + plus.substr(4), plus_out, 0},
      {"a column count of -65533 is 3", "1\n3 -65533\n" + plus.substr(4), plus_out, 0},
      {"a count of test cases of 65537 is 1", "65537\n" + plus, plus_out, 0},
      {"a count of 65536 is no test case", "65536\n" + plus, "", 0},
      {"a row count of 40000 is negative: no rows", "2\n40000 3\n" + plus, rejected + plus_out, 0},
  };
  harness::expect_checked_cases(harness::program("crossbatch"), table);
}

// Stops come before any output: nothing is written until all input is read.
// Every check that can stop the program has a row, each at its own line.
TEST(Crossbatch, Stops) {
  const harness::SourceLines source("crossbatch");
  const std::string sixth = source.at("range_check(TEST, 1, most_tests)");
  const std::string row = source.at("range_check(ROW, 1, most_cells)");
  const std::string column = source.at("range_check(COL, 1, most_cells)");
  const auto read = [&](int nth) { return source.after("read_int(value)", nth); };
  const auto line_end = [&](int nth) { return source.after("read_ln()", nth); };
  const harness::Options terminal_write_2{.sink = harness::Sink::terminal, .fail_call = 2};
  // Lines that fill the first buffer up to their line end, so that read_ln's
  // refill is the second read.
  const std::string count_line = "1" + std::string(255, ' ') + "\n" + plus;
  const std::string header_line = "1\n3 3" + std::string(251, ' ') + "\n0 1 0\n1 1 1\n0 1 0\n";
  harness::expect_stops(
      source,
      {
          {"a malformed cell", "1\n3 3\n0 1 x\n", 106, read(4)},
          {"a malformed header after a complete test case", "2\n" + plus + "3 x\n", 106, read(3)},
          {"a malformed row count", "1\nx 3\n", 106, read(2)},
          {"a malformed count", "1.0\n" + plus, 106, read(1)},
          {"a cell beyond 32 bits", "1\n3 3\n0 1 4294967296\n", 106, read(4)},
          {"a sixth test case", "6\n" + harness::repeat(plus, 6), 201, sixth},
          {"a sixth test case: its header is never read", "6\n" + harness::repeat(plus, 5) + "x x\n", 201, sixth},
          {"a sixth test case after missing input", "6\n", 201, sixth},
          {"a 501st column: the cell is never read", "1\n3 501\n" + harness::repeat("0 ", 500) + "x\n", 201, column},
          {"a 501st row", "1\n501 1\n" + harness::repeat("0\n", 500) + "x\n", 201, row},
          {"a 501-column grid in the second test case", "2\n" + plus + "1 600\n", 201, column},
          {"the 500th column is read", "1\n3 501\n" + harness::repeat("0 ", 499) + "x\n", 106, read(4)},
          {"the first read fails", "1\n" + plus, 5, read(1), {.fail_call = 1}},
          {"the count line's refill fails", count_line, 5, line_end(1), {.fail_call = 2}},
          {"a header line's refill fails", header_line, 5, line_end(2), {.fail_call = 2}},
          {"a rejected case's line on a terminal", "1\n2 2\n0 0 0 0\n", 101, source.after("write_ln()", 1),
           terminal_write_2},
          {"a cell's statement on a terminal", "1\n" + plus, 101, source.after("write_end()"), terminal_write_2},
          {"a row's line end on a terminal",
           "1\n" + plus,
           101,
           source.after("write_ln()", 2),
           {.sink = harness::Sink::terminal, .fail_call = 5},
           "0 1 0 "},
      });
  ASSERT_EQ(count_line.size() - plus.size(), 257u);
  ASSERT_EQ(header_line.find('\n', 2), 256u);
}

// On a terminal every cell is written out as its own statement ends; the
// bytes are the same as on a file.
TEST(Crossbatch, SameBytesOnATerminal) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  auto result =
      harness::run(harness::program("crossbatch"), "2\n" + example + "2 2\n", {.sink = harness::Sink::terminal});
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
