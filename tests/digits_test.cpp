// SPDX-License-Identifier: 0BSD
// The digit-array procedures on hand-set cells.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "digits.hpp"

namespace {

// Each test starts from the state a program starts with: everything zero.
class Digits : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }

  static void clear() {
    for (auto& v : digits::br) v = 0;
    for (auto& v : digits::a) v = 0;
    for (auto& v : digits::a1) v = 0;
    digits::len = digits::n = digits::pocetni = 0;
  }

  // Puts the cells into a (and the same digits into a1), with len and
  // n = len / 2 to match.
  static void set(std::initializer_list<int> cells) {
    std::int32_t i = 0;
    for (int v : cells) {
      digits::a[i] = v;
      digits::a1[i] = v;
      ++i;
    }
    digits::len = i;
    digits::n = i / 2;
  }

  static std::vector<int> cells(int count) { return {digits::a, digits::a + count}; }
};

// What print() writes to standard output.
std::string printed() {
  std::fflush(stdout);
  std::FILE* into = std::tmpfile();
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(into), STDOUT_FILENO);
  digits::print();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string text;
  std::rewind(into);
  for (int ch; (ch = std::fgetc(into)) != EOF;) text += static_cast<char>(ch);
  std::fclose(into);
  return text;
}

TEST_F(Digits, ProveriCountsEqualCellsUpToXAndLaterCellsNotAboveIt) {
  struct Row {
    const char* name;
    std::vector<int> cells;
    int n;
    int x;
    int expected;
  };
  const std::vector<Row> rows = {
      {"a later 0 counts with the 1 at x", {1, 3, 0}, 1, 0, 1},
      {"the last position never passes", {1, 3, 0}, 1, 2, 0},
      {"two equal digits, last position", {5, 5}, 1, 1, 0},
      {"two equal digits, first position", {5, 5}, 1, 0, 1},
      {"a later 9 is above 2", {2, 9}, 1, 0, 0},
      {"three equal digits, last position", {3, 3, 3}, 1, 2, 0},
      {"equal cells left of x count", {3, 1, 3, 0}, 2, 2, 1},
      {"without the equal cell on the left", {4, 1, 3, 0}, 2, 2, 0},
      {"later cells need not be equal", {5, 1, 2, 3}, 2, 0, 1},
      {"cells left of x below it do not count", {2, 1, 3, 0}, 2, 2, 0},
      {"count must exceed n, not reach it", {1, 1, 2, 2}, 2, 0, 0},
      {"a later 10 counts only for a 10", {1, 10}, 1, 0, 0},
      {"a later 10 counts for a 10", {10, 10, 0}, 1, 0, 1},
      {"a 10 at x equals none of the 9s left of it", {9, 9, 10, 0}, 2, 2, 0},
      {"an earlier 10 equals a 10 at x", {10, 9, 10, 0}, 2, 2, 1},
      {"a 10 at x with zeros after it", {1, 10, 0, 0, 0}, 2, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    clear();
    std::int32_t i = 0;
    for (int v : row.cells) digits::a[i++] = v;
    digits::len = i;
    digits::n = row.n;
    EXPECT_EQ(digits::proveri(row.x), row.expected);
  }
}

TEST_F(Digits, ProveriReadsNoCellAtOrAfterLen) {
  set({1, 2, 1, 2});
  digits::a[4] = 0;  // the cell after the number would count for any digit
  EXPECT_EQ(digits::proveri(0), 0);
  EXPECT_EQ(digits::proveri(2), 0);
}

// A position outside the number gives 0, even where every cell would count
// for it: cells all 0 with n = 0, so that any one counted cell passes.
TEST_F(Digits, ProveriOutsideTheNumberGivesZero) {
  struct Row {
    const char* name;
    std::int32_t x;
    int expected;
  };
  const std::vector<Row> rows = {
      {"just before the number", -1, 0},
      {"two before the number", -2, 0},
      {"the cell after the number", 3, 0},
      {"far after the number", 1000, 0},
      {"the most negative position", INT32_MIN, 0},
      {"the largest position", INT32_MAX, 0},
      {"inside the number it passes", 0, 1},
      {"the last position never passes", 2, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    set({0, 0, 0});
    digits::n = 0;
    EXPECT_EQ(digits::proveri(row.x), row.expected);
    EXPECT_EQ(cells(4), (std::vector<int>{0, 0, 0, 0}));
  }
}

// postavi before the number clears all of it, as x = -1 does, and no cell
// before the first; with len negative nothing is touched or written.
TEST_F(Digits, NegativePositionsAndLengthsStayInsideTheCells) {
  for (const std::int32_t x : {-1, -2, -1000, INT32_MIN}) {
    SCOPED_TRACE(x);
    set({4, 5, 6});
    digits::postavi(x);
    EXPECT_EQ(cells(3), (std::vector<int>{0, 0, 0}));
  }
  set({4, 5, 6});
  digits::a1[0] = 9;
  digits::len = -3;
  digits::n = 0;
  digits::postavi2();
  digits::postavi(-1);
  EXPECT_EQ(cells(3), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(digits::proveri(0), 0);
  EXPECT_EQ(digits::proveri(-1), 0);
  EXPECT_EQ(printed(), "\n");
}

TEST_F(Digits, PostaviClearsOnlyTheCellsAfterX) {
  set({4, 5, 6, 7});
  digits::a[4] = 8;  // the cell after the number is never touched
  digits::postavi(3);
  EXPECT_EQ(cells(5), (std::vector<int>{4, 5, 6, 7, 8}));
  digits::postavi(4);
  EXPECT_EQ(cells(5), (std::vector<int>{4, 5, 6, 7, 8}));
  digits::postavi(1);
  EXPECT_EQ(cells(5), (std::vector<int>{4, 5, 0, 0, 8}));
  digits::postavi(0);
  EXPECT_EQ(cells(5), (std::vector<int>{4, 0, 0, 0, 8}));
}

TEST_F(Digits, Postavi2RestoresTheDigitsAsReadButNotTheCellAfter) {
  set({1, 0, 9, 2});
  digits::a[0] = 3;
  digits::a[2] = 10;
  digits::postavi(2);
  digits::a[4] = 10;
  digits::postavi2();
  EXPECT_EQ(cells(5), (std::vector<int>{1, 0, 9, 2, 10}));
}

TEST_F(Digits, PrintWritesEachCellAsAnIntegerAndALineEnd) {
  struct Row {
    const char* name;
    std::vector<int> cells;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"a raised cell is written as 10", {1, 1, 10, 1}, "11101\n"},
      {"leading zeros stay", {0, 0, 7}, "007\n"},
      {"one digit", {5}, "5\n"},
      {"nothing but the line end for no digits", {}, "\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    clear();
    std::int32_t i = 0;
    for (int v : row.cells) digits::a[i++] = v;
    digits::len = i;
    digits::a[i] = 4;  // the cell after the number is not written
    EXPECT_EQ(printed(), row.expected);
  }
}

TEST_F(Digits, ProceduresStayInsideTheCellsWhenLenIsTooLarge) {
  digits::len = 1000;
  digits::n = 0;
  for (auto& v : digits::a1) v = 3;
  digits::postavi2();
  EXPECT_EQ(digits::a[digits::max_len - 1], 3);
  EXPECT_EQ(digits::a[digits::max_len], 0);
  digits::postavi(0);
  EXPECT_EQ(digits::a[digits::max_len - 1], 0);
  EXPECT_EQ(digits::proveri(500), 0);
  EXPECT_EQ(digits::proveri(0), 1);
}

}  // namespace
