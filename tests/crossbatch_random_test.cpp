// SPDX-License-Identifier: 0BSD
// crossbatch end to end on random grids against a plain step-by-step
// reference of its covering: the scan tried centre by centre with each of the ten cell
// tests on its own, the acceptance check cell by cell, the output cell by
// cell. Grids of 0 and 1 of every density, now and then other values (2, -1,
// and 65537, which is kept as 1), sizes around the 3 x 3 limit and up to
// wide ones, one to five test cases per input.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "expect.hpp"

namespace {

struct TestCase {
  int rows = 0, cols = 0;
  std::vector<std::vector<std::int32_t>> cells;  // as written in the input
};

// The covering as the program's steps give it, for one run: cover grids
// start at 0 and belong to their test case's number.
std::string literal_crossbatch(const std::vector<TestCase>& cases) {
  std::string out;
  for (const TestCase& t : cases) {
    if (t.rows < 3 || t.cols < 3) {
      out += "-1\r\n";
      continue;
    }
    std::vector<std::vector<std::int16_t>> grid(t.rows + 2, std::vector<std::int16_t>(t.cols + 2, 0));
    std::vector<std::vector<std::int16_t>> cover = grid;
    for (int r = 1; r <= t.rows; ++r)
      for (int c = 1; c <= t.cols; ++c) grid[r][c] = static_cast<std::int16_t>(t.cells[r - 1][c - 1]);
    std::int16_t crosses = 0;
    for (int r = 2; r <= t.rows - 1; ++r) {
      for (int c = 2; c <= t.cols - 1; ++c) {
        if (grid[r][c] == 1 && grid[r - 1][c] == 1 && grid[r + 1][c] == 1 && grid[r][c - 1] == 1 &&
            grid[r][c + 1] == 1 && cover[r][c] == 0 && cover[r - 1][c] == 0 && cover[r + 1][c] == 0 &&
            cover[r][c - 1] == 0 && cover[r][c + 1] == 0) {
          ++crosses;
          cover[r][c] = cover[r - 1][c] = cover[r + 1][c] = cover[r][c - 1] = cover[r][c + 1] = crosses;
        }
      }
    }
    bool accepted = true;
    for (int r = 1; r <= t.rows && accepted; ++r)
      for (int c = 1; c <= t.cols && accepted; ++c)
        if (grid[r][c] == 1 && cover[r][c] == 0) accepted = false;
    if (!accepted) {
      out += "-1\r\n";
      continue;
    }
    for (int r = 1; r <= t.rows; ++r) {
      for (int c = 1; c <= t.cols; ++c) out += std::to_string(cover[r][c]) + " ";
      out += "\r\n";
    }
  }
  return out;
}

// A grid whose 1-cells are often whole crosses (so that many are accepted),
// with single 1-cells and other values sprinkled in.
TestCase random_case(std::mt19937& random) {
  TestCase t;
  t.rows = static_cast<int>(random() % 5 == 0 ? random() % 4 : 3 + random() % 12);
  t.cols = static_cast<int>(random() % 5 == 0 ? random() % 4 : 3 + random() % (random() % 4 == 0 ? 60 : 12));
  t.cells.assign(static_cast<std::size_t>(t.rows), std::vector<std::int32_t>(static_cast<std::size_t>(t.cols), 0));
  const unsigned crosses = random() % 12, singles = random() % 3, others = random() % 3;
  for (unsigned i = 0; i < crosses && t.rows >= 3 && t.cols >= 3; ++i) {
    const int r = 1 + static_cast<int>(random() % static_cast<unsigned>(t.rows - 2));
    const int c = 1 + static_cast<int>(random() % static_cast<unsigned>(t.cols - 2));
    t.cells[r][c] = t.cells[r - 1][c] = t.cells[r + 1][c] = t.cells[r][c - 1] = t.cells[r][c + 1] = 1;
  }
  const auto somewhere = [&](std::int32_t value) {
    if (t.rows > 0 && t.cols > 0) t.cells[random() % t.rows][random() % t.cols] = value;
  };
  for (unsigned i = 0; i < singles; ++i) somewhere(1);
  for (unsigned i = 0; i < others; ++i) somewhere(std::vector<std::int32_t>{2, -1, 65537, 65536}[random() % 4]);
  return t;
}

TEST(CrossbatchRandom, MatchesTheStepByStepCoveringOnRandomGrids) {
  std::mt19937 random(515);
  for (int run = 0; run < 400; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::vector<TestCase> cases(1 + random() % 5);
    std::string input = std::to_string(cases.size()) + "\n";
    for (TestCase& t : cases) {
      t = random_case(random);
      input += std::to_string(t.rows) + " " + std::to_string(t.cols) + "\n";
      for (const auto& row : t.cells) {
        for (const std::int32_t cell : row) input += std::to_string(cell) + (random() % 8 == 0 ? "\n" : " ");
        input += "\n";
      }
    }
    harness::expect_checked(harness::run(harness::program("crossbatch"), input), literal_crossbatch(cases), 0);
  }
}

// Rows of zeros are passed four cells at a time: one cell of another value
// in such a row, at every column of widths around a multiple of four, and a
// cross centred at every place of a grid of zeros, must be found wherever it
// stands (and a cell that only looks like 1 in part, 257 or -65535, is not 1).
TEST(CrossbatchRandom, LoneCellsAndCrossesInGridsOfZeros) {
  std::string input;
  std::vector<TestCase> all;
  const auto run_all = [&] {
    std::string text = std::to_string(all.size()) + "\n" + input;
    harness::expect_checked(harness::run(harness::program("crossbatch"), text), literal_crossbatch(all), 0);
    input.clear();
    all.clear();
  };
  const auto add = [&](const TestCase& t) {
    input += std::to_string(t.rows) + " " + std::to_string(t.cols) + "\n";
    for (const auto& row : t.cells) {
      for (const std::int32_t cell : row) input += std::to_string(cell) + " ";
      input += "\n";
    }
    all.push_back(t);
    if (all.size() == 5) run_all();
  };
  for (int cols = 3; cols <= 13; ++cols) {
    for (int col = 0; col < cols; ++col) {
      for (const std::int32_t value : {1, 65537, 257, -65535, 2}) {
        TestCase t{4, cols, std::vector<std::vector<std::int32_t>>(4, std::vector<std::int32_t>(cols, 0))};
        t.cells[col % 4][col] = value;
        add(t);
      }
      if (col >= 1 && col + 1 < cols) {
        TestCase t{5, cols, std::vector<std::vector<std::int32_t>>(5, std::vector<std::int32_t>(cols, 0))};
        const int r = 1 + col % 3;
        t.cells[r][col] = t.cells[r - 1][col] = t.cells[r + 1][col] = t.cells[r][col - 1] = t.cells[r][col + 1] = 1;
        add(t);
      }
    }
  }
  if (!all.empty()) run_all();
}

}  // namespace

namespace {

// A rows x cols grid of `value`.
TestCase filled(int rows, int cols, std::int32_t value) {
  return {rows, cols, std::vector<std::vector<std::int32_t>>(rows, std::vector<std::int32_t>(cols, value))};
}

// The cells of a cross centred at (row, col), 0-based, that lie inside the
// grid; the arm outside it is left to whatever an earlier grid put there.
TestCase cut_cross(int rows, int cols, int row, int col) {
  TestCase t = filled(rows, cols, 0);
  const int dr[] = {0, -1, 1, 0, 0}, dc[] = {0, 0, 0, -1, 1};
  for (int k = 0; k < 5; ++k) {
    const int r = row + dr[k], c = col + dc[k];
    if (r >= 0 && r < rows && c >= 0 && c < cols) t.cells[r][c] = 1;
  }
  return t;
}

}  // namespace

// Every grid size up to 6 x 6 after every larger one, in one run: a grid of
// ones, then a smaller grid of ones, one holding a cross cut off by its last
// row, and one holding a cross cut off by its last column. GRID keeps the
// larger grid's ones beyond the smaller one's edges, so a scan, a check or a
// write that steps one row or column past the test case's own finds a cross
// or a cell that is not there.
TEST(CrossbatchRandom, EverySizeAfterEveryLargerOne) {
  constexpr int largest = 6;
  int runs = 0;
  for (int rows = 1; rows <= largest; ++rows) {
    for (int cols = 1; cols <= largest; ++cols) {
      for (int later_rows = 1; later_rows <= rows; ++later_rows) {
        for (int later_cols = 1; later_cols <= cols; ++later_cols) {
          if (later_rows == rows && later_cols == cols) continue;
          SCOPED_TRACE(std::to_string(later_rows) + " x " + std::to_string(later_cols) + " after " +
                       std::to_string(rows) + " x " + std::to_string(cols));
          const std::vector<TestCase> cases = {
              filled(rows, cols, 1),
              filled(later_rows, later_cols, 1),
              cut_cross(later_rows, later_cols, later_rows - 1, 1),
              cut_cross(later_rows, later_cols, 1, later_cols - 1),
          };
          std::string input = std::to_string(cases.size()) + "\n";
          for (const TestCase& t : cases) {
            input += std::to_string(t.rows) + " " + std::to_string(t.cols) + "\n";
            for (const auto& row : t.cells) {
              for (const std::int32_t cell : row) input += std::to_string(cell) + " ";
              input += "\n";
            }
          }
          harness::expect_checked(harness::run(harness::program("crossbatch"), input), literal_crossbatch(cases), 0);
          ++runs;
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
  EXPECT_EQ(runs, 405);
}

// The smallest case of the above: a cross centred on the last row of a
// 3 x 3 grid, its lower arm left by a taller grid, is not placed.
TEST(CrossbatchRandom, CrossOnTheLastRowIsNotPlaced) {
  const std::string input = "2\n4 3\n0 0 0\n0 0 0\n0 0 0\n0 1 0\n3 3\n0 0 0\n0 1 0\n1 1 1\n";
  harness::expect_checked(harness::run(harness::program("crossbatch"), input), "-1\r\n-1\r\n", 0);
}
