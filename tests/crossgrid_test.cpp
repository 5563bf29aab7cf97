// SPDX-License-Identifier: 0BSD
// End-to-end tests of crossgrid. Categories: placing and numbering crosses;
// what the printed grid shows (absolute values, no separators); the border
// left by earlier test cases; failed reads and input that ends early; grids
// the program refuses; output written before the next test case is read;
// output that cannot be written; random runs of several test cases against a
// reference model of the never-cleared matrix.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cases/cross_arms.hpp"
#include "expect.hpp"
#include "target.hpp"

namespace {

using namespace std::chrono_literals;

using harness::Case;

harness::Result run(const std::string& input) { return harness::run(harness::program("crossgrid"), input); }

void check_table(const std::vector<Case>& cases) { harness::expect_cases(harness::program("crossgrid"), cases); }

const std::string worked = "4 5\n0 1 0 0 0\n1 1 1 1 0\n0 1 1 1 1\n0 0 0 1 0\n";
const std::string worked_out = "01000\n11120\n01222\n00020\n";

TEST(Crossgrid, Covering) {
  check_table({
      {"worked example", "1\n" + worked, worked_out},
      {"stray 1 stays uncovered", "1\n4 5\n0 1 0 0 0\n1 1 1 1 0\n0 1 1 1 1\n1 0 0 1 0\n",
       "01000\n11120\n01222\n10020\n"},
      {"no test case", "0\n" + worked, ""},
      {"negative test count", "-2\n" + worked, ""},
      {"empty input", "", ""},
      {"no rows", "1 0 5", "-1\n"},
      {"negative columns", "1 3 -1", "-1\n"},
      {"no cell holds 1", "1 3 3 0 0 0 0 0 0 0 0 0", "-1\n"},
      {"two rows of ones", "1 2 5 1 1 1 1 1 1 1 1 1 1", "-1\n"},
      {"two columns of ones", "1 5 2 1 1 1 1 1 1 1 1 1 1", "-1\n"},
      {"3 x 3 of ones", "1 3 3 1 1 1 1 1 1 1 1 1", "111\n111\n111\n"},
      {"first centre in row-major order wins", "1 3 4 0 1 1 0 1 1 1 1 0 1 1 0", "0110\n1111\n0110\n"},
      {"other values print as their magnitude", "1 3 4 0 1 0 7 1 1 1 -5 0 1 0 0", "0107\n1115\n0100\n"},
      {"32-bit extremes", "1 3 4 0 1 0 -2147483648 1 1 1 2147483647 0 1 0 0", "0102147483648\n1112147483647\n0100\n"},
      {"7 never covered", "1 3 3 0 1 0 1 7 1 0 1 0", "-1\n"},
      {"blank kinds and plus signs", "1\r\n3\t3\v+0 +1 0\f1 1 1\n\n0 1 0", "010\n111\n010\n"},
  });
}

// Each cell of a would-be cross left out in turn, the centre and each arm,
// in the middle and at every edge: the cross is placed only when all five
// hold 1. Alone in its grid a spoiled cross leaves -1; after a first cross
// its cells print as the 1s (or the other value) they hold, where an intact
// one prints as cross 2.
TEST(Crossgrid, EveryArmOfACrossSingly) {
  std::vector<Case> table;
  for (const auto& [spoil_with, after_first] : {std::pair{0, false}, std::pair{2, false}, std::pair{0, true}}) {
    for (const cross_arms::Case& one : cross_arms::cases(spoil_with, after_first)) {
      std::string out;
      bool placed = false;
      for (std::size_t r = 0; r < one.cells.size(); ++r) {
        for (std::size_t c = 0; c < one.cells[r].size(); ++c) {
          placed |= one.cover[r][c] != 0;
          out += std::to_string(one.cover[r][c] != 0 ? one.cover[r][c] : std::abs(one.cells[r][c]));
        }
        out += "\n";
      }
      table.push_back({one.name + ", spoiled by " + std::to_string(spoil_with), "1\n" + cross_arms::input(one.cells),
                       placed ? out : "-1\n"});
    }
  }
  check_table(table);
}

// A 3-row strip with twelve crosses side by side: numbers of two digits are
// written with nothing between them.
TEST(Crossgrid, TwoDigitNumbers) {
  std::string input = "1 3 36\n", edge_row, middle_row;
  std::string edge_out, middle_out;
  for (int c = 1; c <= 36; c++) {
    bool centre_column = (c - 2) % 3 == 0;
    edge_row += centre_column ? "1 " : "0 ";
    middle_row += "1 ";
    int cross = (c - 1) / 3 + 1;  // cross k has its centre at column 3k-1
    edge_out += centre_column ? std::to_string(cross) : "0";
    middle_out += std::to_string(cross);
  }
  input += edge_row + "\n" + middle_row + "\n" + edge_row + "\n";
  auto r = run(input);
  EXPECT_EQ(r.out, edge_out + "\n" + middle_out + "\n" + edge_out + "\n");
  EXPECT_EQ(edge_out.substr(edge_out.size() - 4), "0120");
  EXPECT_EQ(r.status, 0);
}

// Row n+1 and column m+1 hold what earlier test cases left there.
TEST(Crossgrid, LeftoverBorder) {
  check_table({
      {"a 1 left below", "2\n3 3\n0 0 0\n0 0 0\n0 1 0\n2 3\n0 1 0\n1 1 1\n", "-1\n010\n111\n"},
      {"a 1 left to the right", "2\n3 4\n0 0 0 0\n0 0 0 1\n0 0 0 0\n3 3\n0 0 1\n0 1 1\n0 0 1\n", "-1\n001\n011\n001\n"},
      // The cross of the second test case marks the border cell, so the
      // same grid finds no cross in the third.
      {"border cell covered and kept",
       "3\n3 4\n0 0 0 0\n0 0 0 1\n0 0 0 0\n3 3\n0 0 1\n0 1 1\n0 0 1\n3 3\n0 0 1\n0 1 1\n0 0 1\n",
       "-1\n001\n011\n001\n-1\n"},
      {"numbering restarts per test case", "2\n3 3 0 1 0 1 1 1 0 1 0\n3 3 0 1 0 1 1 1 0 1 0\n",
       "010\n111\n010\n010\n111\n010\n"},
  });
}

// A failed read leaves its cell, count or size as it was, and every later
// read fails too.
TEST(Crossgrid, FailedReads) {
  const std::string first = "3 3 0 1 0 1 1 1 0 1 0\n";
  check_table({
      {"input ends after the first of three", "3\n" + first, "010\n111\n010\n-1\n-1\n"},
      {"unread cells keep the previous grid", "2\n3 3 0 0 0 0 0 1 0 1 0\n3 3 0 1 0 1 1\n", "-1\n010\n111\n010\n"},
      {"cell that is not a number", "2\n3 3 0 0 0 0 0 1 0 1 0\n3 3 0 1 0 1 1 x 0 0 0\n", "-1\n010\n111\n010\n"},
      {"cell above 32 bits", "1 3 4 0 1 0 0 1 1 1 0 0 1 0 2147483648", "0100\n1110\n0100\n"},
      {"cell below 32 bits", "1 3 4 0 1 0 0 1 1 1 0 0 1 0 -2147483649", "0100\n1110\n0100\n"},
      {"later reads fail after a bad cell", "1 3 4 0 1 0 0 1 1 1 0 0 1 0 x 5 7", "0100\n1110\n0100\n"},
      {"count above 32 bits", "2147483648 " + first, ""},
      {"sizes kept when unreadable", "2\n" + first + "x", "010\n111\n010\n-1\n"},
  });
}

TEST(Crossgrid, Refused) {
  const std::string big = "crossgrid: grid larger than 500 x 500\n";
  const std::string first = "3 3 0 1 0 1 1 1 0 1 0\n";
  check_table({
      {"501 rows, after the earlier result", "2\n" + first + "501 3\n", "010\n111\n010\n", 1, big},
      {"501 columns", "1 3 501", "", 1, big},
      {"501 rows and 501 columns", "1 501 501", "", 1, big},
  });
}

// A grid without rows or without columns touches no cell, whatever its
// other size: no cell is read, no cross placed, and it prints -1.
TEST(Crossgrid, EmptyGridsOfAnyOtherSize) {
  const std::string first = "3 3 0 1 0 1 1 1 0 1 0\n", first_out = "010\n111\n010\n";
  check_table({
      {"no rows, 1000 columns", "1 0 1000", "-1\n"},
      {"600 rows, negative columns", "1 600 -3", "-1\n"},
      {"both below zero", "1 -5 -2147483648", "-1\n"},
      {"the largest other size", "1 2147483647 0", "-1\n"},
      {"the next test case reads on after the sizes", "3\n0 1000\n" + first + "-7 9\n", "-1\n" + first_out + "-1\n"},
      {"an empty grid keeps the matrix for the next", "3\n" + first + "0 501\n2 3 0 1 0 1 1 1\n",
       first_out + "-1\n-1\n"},
  });
}

// The reference: its own never-cleared matrix, with the same greedy scan.
struct Model {
  std::vector<std::vector<long long>> cell = std::vector<std::vector<long long>>(502, std::vector<long long>(502, 0));

  std::string test_case(int n, int m, const std::vector<long long>& values) {
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) cell[r][c] = values[(r - 1) * m + (c - 1)];
    long long crosses = 0;
    const int dr[] = {0, 0, 1, 0, -1}, dc[] = {0, -1, 0, 1, 0};
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) {
        bool all = true;
        for (int k = 0; k < 5; k++) all = all && cell[r + dr[k]][c + dc[k]] == 1;
        if (!all) continue;
        crosses++;
        for (int k = 0; k < 5; k++) cell[r + dr[k]][c + dc[k]] = -crosses;
      }
    if (crosses == 0) return "-1\n";
    std::string out;
    for (int r = 1; r <= n; r++) {
      for (int c = 1; c <= m; c++) out += std::to_string(cell[r][c] < 0 ? -cell[r][c] : cell[r][c]);
      out += "\n";
    }
    return out;
  }
};

// Several test cases of changing sizes per run, mostly ones, so that crosses
// and leftover borders are common.
TEST(Crossgrid, RandomRunsAgainstModel) {
  std::mt19937 random(5);
  const long long rare[] = {0, 0, 0, 2, -1, 13};
  for (int round = 0; round < 150; round++) {
    Model model;
    int t = static_cast<int>(random() % 6) + 1;
    std::string input = std::to_string(t) + "\n", expected;
    for (int k = 0; k < t; k++) {
      int n = static_cast<int>(random() % 8), m = static_cast<int>(random() % 8);
      input += std::to_string(n) + " " + std::to_string(m) + "\n";
      std::vector<long long> values;
      for (int i = 0; i < n * m; i++) {
        values.push_back(random() % 4 ? 1 : rare[random() % 6]);
        input += std::to_string(values.back()) + (i % m == m - 1 ? "\n" : " ");
      }
      expected += model.test_case(n, m, values);
    }
    SCOPED_TRACE(input);
    auto r = run(input);
    ASSERT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
  }
}

// Every grid size up to 6 x 6 after every larger one. The larger grid is a
// checkerboard of ones that places no cross, so its ones stay in the matrix
// beyond the smaller grid's edges: the smaller grid, all ones, or holding a
// cross centred on its last row or column whose outer arm is such a leftover
// one, must use exactly the border row and column, no more, no less.
TEST(Crossgrid, EverySizeAfterEveryLargerOne) {
  constexpr int largest = 6;
  const auto grid = [](int n, int m, const std::function<bool(int, int)>& one) {
    std::vector<long long> values;
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) values.push_back(one(r, c) ? 1 : 0);
    return values;
  };
  const auto cross_at = [](int row, int col) {
    return [row, col](int r, int c) {
      return (r == row && (c - col) * (c - col) <= 1) || (c == col && (r - row) * (r - row) <= 1);
    };
  };
  int runs = 0;
  for (int n = 1; n <= largest; n++) {
    for (int m = 1; m <= largest; m++) {
      for (int later_n = 1; later_n <= n; later_n++) {
        for (int later_m = 1; later_m <= m; later_m++) {
          if (later_n == n && later_m == m) continue;
          // The outer arm's cell beyond the edge holds 1 where r + c is odd.
          const int bottom_col = later_n % 2 == 0 ? 2 : 3, right_row = later_m % 2 == 0 ? 2 : 3;
          const std::vector<long long> first = grid(n, m, [](int r, int c) { return (r + c) % 2 == 1; });
          const std::vector<std::vector<long long>> laters = {
              grid(later_n, later_m, [](int, int) { return true; }),
              grid(later_n, later_m, cross_at(later_n, bottom_col)),
              grid(later_n, later_m, cross_at(right_row, later_m)),
          };
          Model model;
          std::string input = std::to_string(2 * laters.size()) + "\n", expected;
          const auto add = [&](int rows, int cols, const std::vector<long long>& values) {
            input += std::to_string(rows) + " " + std::to_string(cols) + "\n";
            for (const long long value : values) input += std::to_string(value) + " ";
            input += "\n";
            expected += model.test_case(rows, cols, values);
          };
          for (const auto& later : laters) {
            add(n, m, first);
            add(later_n, later_m, later);
          }
          SCOPED_TRACE(input);
          const auto r = run(input);
          ASSERT_EQ(r.out, expected);
          ASSERT_EQ(r.status, 0);
          ++runs;
        }
      }
    }
  }
  EXPECT_EQ(runs, 405);
}

TEST(Crossgrid, FullSizeGrids) {
  std::mt19937 random(500);
  Model model;
  std::string input = "2\n", expected;
  for (int k = 0; k < 2; k++) {
    input += "500 500\n";
    std::vector<long long> values;
    for (int i = 0; i < 500 * 500; i++) {
      values.push_back(random() % 8 ? 1 : 0);
      input += values.back() ? "1 " : "0 ";
    }
    expected += model.test_case(500, 500, values);
  }
  auto r = run(input);
  EXPECT_TRUE(r.out == expected);
  EXPECT_EQ(r.status, 0);
}

// What the program must print, read as a stream reads (a failed read keeps
// the variable, and every later read fails) and scanned literally for every
// test case, however many there are.
std::string literal_output(const std::string& input) {
  std::istringstream in(input);
  const auto read = [&](int& into) {
    int value;
    if (in >> value) into = value;
  };
  static int cell[502][502];
  for (auto& row : cell)
    for (int& c : row) c = 0;
  int t = 0, n = 0, m = 0;
  std::string out;
  read(t);
  for (int k = 0; k < t; k++) {
    read(n);
    read(m);
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) read(cell[r][c]);
    int res = 0;
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++)
        if (cell[r][c] == 1 && cell[r][c - 1] == 1 && cell[r + 1][c] == 1 && cell[r][c + 1] == 1 &&
            cell[r - 1][c] == 1) {
          res++;
          cell[r][c] = cell[r][c - 1] = cell[r + 1][c] = cell[r][c + 1] = cell[r - 1][c] = -res;
        }
    if (res == 0) {
      out += "-1\n";
      continue;
    }
    for (int r = 1; r <= n; r++) {
      for (int c = 1; c <= m; c++)
        out += std::to_string(cell[r][c] < 0 ? -static_cast<long long>(cell[r][c]) : cell[r][c]);
      out += "\n";
    }
  }
  return out;
}

// Inputs that end, or turn unreadable, before all their announced test
// cases: every test case after that prints what the literal scan prints,
// though the program does not scan them again.
TEST(Crossgrid, TestCasesAfterTheInputEndedAgainstTheLiteralScan) {
  std::mt19937 random(11);
  int cut_in_a_grid = 0, crosses_before_the_end = 0;
  for (int round = 0; round < 300; round++) {
    const int given = static_cast<int>(random() % 4) + 1;
    std::string input = std::to_string(given + static_cast<int>(random() % 5)) + "\n";
    for (int k = 0; k < given; k++) {
      const int n = static_cast<int>(random() % 7), m = static_cast<int>(random() % 7);
      input += std::to_string(n) + " " + std::to_string(m) + "\n";
      for (int i = 0; i < n * m; i++) input += (random() % 5 ? "1" : "0") + std::string(i % m == m - 1 ? "\n" : " ");
    }
    const std::size_t full = input.size();
    if (random() % 2) input.resize(random() % (input.size() + 1));
    if (random() % 4 == 0) input.insert(random() % (input.size() + 1), " x ");
    cut_in_a_grid += input.size() < full;
    SCOPED_TRACE(input);
    const std::string expected = literal_output(input);
    crosses_before_the_end += expected.find('1') != std::string::npos;
    auto r = run(input);
    ASSERT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_GT(cut_in_a_grid, 100);
  EXPECT_GT(crosses_before_the_end, 100);
}

// The largest count after a short input: the -1 lines come as fast as they
// can be written; here a file-size limit stops them after a few megabytes.
TEST(Crossgrid, LargestCountAfterAShortInput) {
  const std::string input = "2147483647 3 3 0 1 0 1 1 1 0 1 0";
  const std::string head = "010\n111\n010\n";
  {
    auto r = run("1000000 3 3 0 1 0 1 1 1 0 1 0");
    std::string expected = head;
    for (int i = 1; i < 1000000; i++) expected += "-1\n";
    EXPECT_TRUE(r.out == expected);
    EXPECT_EQ(r.status, 0);
  }
  SKIP_ON_TARGET(harness::windows(), harness::file_size_limit_under_wine);
  harness::Options options;
  options.file_size = 3 << 20;
  auto r = harness::run(harness::program("crossgrid"), input, options);
  ASSERT_EQ(r.out.size(), std::size_t{3} << 20);
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  bool all_no_cross = true;
  for (std::size_t i = head.size(); i + 3 <= r.out.size(); i += 3) all_no_cross &= r.out.compare(i, 3, "-1\n") == 0;
  EXPECT_TRUE(all_no_cross);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "crossgrid: cannot write standard output\n");
}

// Input fed piece by piece through a pipe, output on a terminal: each result
// comes once the byte after the test case's last cell has come, before the
// next test case is sent.
TEST(Crossgrid, AnswersEachTestCaseAsItArrives) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  harness::Terminal terminal(harness::program("crossgrid"));
  terminal.send("5\n3 3\n0 1 0\n1 1 1\n0 1");
  EXPECT_EQ(terminal.read(1, 200ms), "");
  terminal.send(" 0");
  EXPECT_EQ(terminal.read(1, 200ms), "");  // the last cell may go on
  terminal.send("\n");
  EXPECT_EQ(terminal.read(12, 5000ms), "010\n111\n010\n");
  terminal.send("0 1000\n");
  EXPECT_EQ(terminal.read(3, 5000ms), "-1\n");
  terminal.send("2 2 1 1 1 1\t");
  EXPECT_EQ(terminal.read(3, 5000ms), "-1\n");
  terminal.send("1 1 7 x");
  EXPECT_EQ(terminal.read(6, 5000ms), "-1\n-1\n");
  terminal.close_input();
  std::string rest;
  EXPECT_EQ(terminal.finish(&rest), 0);
  EXPECT_EQ(rest, "");
}

// Each result is written out before the next test case is read.
TEST(Crossgrid, ResultBeforeNextTestCase) {
  SKIP_ON_TARGET(harness::windows(), harness::terminal_under_wine);
  harness::Terminal terminal(harness::program("crossgrid"));
  terminal.send("2\n3 3\n0 1 0\n1 1 1\n0 1 0\n");
  EXPECT_EQ(terminal.read(12, 5000ms), "010\n111\n010\n");
  terminal.send("1 1\n1\n");
  terminal.close_input();
  std::string rest;
  EXPECT_EQ(terminal.finish(&rest), 0);
  EXPECT_EQ(rest, "-1\n");
}

}  // namespace
