// SPDX-License-Identifier: 0BSD
// Would-be crosses with exactly one of their five cells spoiled, for the two
// cross programs' tests: each arm (and the centre) in turn, at a centre in
// the middle of a grid and at centres whose arms touch each edge, with the
// spoiled cell 0 or a value other than 1. An intact cross is placed; one
// spoiled cell leaves no cross there. Optionally a complete cross comes
// first in row-major order, so that the tested one, when placed, is cross 2.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace cross_arms {

using Grid = std::vector<std::vector<int>>;

// The cell left out of the cross, if any.
enum class Spoiled { none, centre, up, down, left, right };

struct Placement {
  const char* name;
  int rows, cols;
  int row, col;  // the centre, 1-based
};

// Grids just large enough for their centre, centres at the middle and next
// to each edge and corner, and the smallest grid.
inline const std::vector<Placement> placements = {
    {"3 x 3", 3, 3, 2, 2},
    {"middle of 5 x 5", 5, 5, 3, 3},
    {"top left of 5 x 5", 5, 5, 2, 2},
    {"top right of 5 x 5", 5, 5, 2, 4},
    {"bottom left of 5 x 5", 5, 5, 4, 2},
    {"bottom right of 5 x 5", 5, 5, 4, 4},
    {"right edge of 3 x 7", 3, 7, 2, 6},
    {"bottom edge of 7 x 3", 7, 3, 6, 2},
};

inline const std::vector<Spoiled> spoilings = {Spoiled::none, Spoiled::centre, Spoiled::up,
                                               Spoiled::down, Spoiled::left,   Spoiled::right};

inline const char* name(Spoiled spoiled) {
  const char* names[] = {"intact", "no centre", "no up arm", "no down arm", "no left arm", "no right arm"};
  return names[static_cast<int>(spoiled)];
}

// One row of the table: the cells read, and the number of the cross that
// covers each cell (0 for none).
struct Case {
  std::string name;
  Grid cells;
  Grid cover;
};

// The five cells of the cross centred at (row, col), 0-based, in the order
// of Spoiled after none.
inline std::vector<std::pair<int, int>> five(int row, int col) {
  return {{row, col}, {row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
}

// Every placement with every spoiling, the spoiled cell `spoil_with`
// (0, or a value other than 1). With `after_first`, a complete cross
// centred at (2, 2) of a grid widened by four columns on the left comes
// first.
inline std::vector<Case> cases(int spoil_with, bool after_first) {
  std::vector<Case> all;
  for (const Placement& at : placements) {
    const int shift = after_first ? 4 : 0;
    const int rows = at.rows, cols = at.cols + shift;
    for (const Spoiled spoiled : spoilings) {
      Case one{std::string(at.name) + ", " + name(spoiled) + (after_first ? ", after cross 1" : ""),
               Grid(rows, std::vector<int>(cols, 0)), Grid(rows, std::vector<int>(cols, 0))};
      int number = 1;
      if (after_first)
        for (const auto& [r, c] : five(1, 1)) one.cells[r][c] = 1, one.cover[r][c] = number;
      if (after_first) ++number;
      const auto cells = five(at.row - 1, at.col - 1 + shift);
      for (const auto& [r, c] : cells) one.cells[r][c] = 1, one.cover[r][c] = number;
      if (spoiled != Spoiled::none) {
        const auto [r, c] = cells[static_cast<int>(spoiled) - 1];
        one.cells[r][c] = spoil_with;
        for (const auto& [rr, cc] : cells) one.cover[rr][cc] = 0;
      }
      all.push_back(std::move(one));
    }
  }
  return all;
}

// The cells as input: the sizes, then one line per row.
inline std::string input(const Grid& cells) {
  std::string text = std::to_string(cells.size()) + " " + std::to_string(cells[0].size()) + "\n";
  for (const auto& row : cells) {
    for (std::size_t c = 0; c < row.size(); ++c) text += (c ? " " : "") + std::to_string(row[c]);
    text += "\n";
  }
  return text;
}

}  // namespace cross_arms
