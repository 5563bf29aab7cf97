// SPDX-License-Identifier: 0BSD
// crossbatch: covers the 1-cells of up to five grids with five-cell crosses
// (a centre and its four edge neighbours), placed greedily in row-major order
// of their centres and numbered from 1 within each test case. A test case is
// accepted when it has at least 3 rows and 3 columns and every 1-cell ends up
// covered; all of the input is read before anything is written.
//
// On the checked runtime with I/O checks only: values are kept as the low 16
// bits of what was read and the cross counter wraps in 16 bits, unchecked.
// The one guard is on the capacity (five test cases, 500 x 500 cells): the
// first store beyond it stops with 201 before anything outside is touched.
#include <cstdint>
#include <cstring>

#include "conrt.hpp"

using namespace conrt;

constexpr std::int16_t most_tests = 5;
constexpr std::int16_t most_cells = 500;                    // rows, and columns
using Grid = std::int16_t[most_cells + 1][most_cells + 1];  // [1..500][1..500]; index 0 unused

std::int16_t TESTS, TEST, ROW, COL, CROSSES;
Grid GRID;
Grid COVER1, COVER2, COVER3, COVER4, COVER5;
std::int16_t STATUS[most_tests + 1];  // 2: write the covering, 0: write -1
std::int16_t ROWS[most_tests + 1], COLS[most_tests + 1];

// The cover grid of test case `test` (1..5).
Grid& cover_of(std::int16_t test) {
  switch (test) {
    case 1: return COVER1;
    case 2: return COVER2;
    case 3: return COVER3;
    case 4: return COVER4;
    default: return COVER5;
  }
}

// The low 16 bits of a value read, as a signed 16-bit number.
std::int16_t low_bits(std::int32_t value) { return static_cast<std::int16_t>(value); }

// The next cross number: after 32767 comes -32768.
std::int16_t next_cross(std::int16_t crosses) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(crosses) + 1u));
}

// Whether any of the cells row[first..last] holds 1, four cells (one word) at
// a time: a lane of the word XOR 1 is zero exactly where a cell is 1, and the
// borrow test finds whether any lane is zero. On a row that holds a 1 this
// stops at once; a row of zeros (which places no cross and leaves nothing
// uncovered) is passed at a quarter of the cost of its cells.
bool any_one(const std::int16_t* row, std::int16_t first, std::int16_t last) {
  constexpr std::uint64_t lanes = 0x0001000100010001, tops = 0x8000800080008000;
  std::int32_t col = first;
  for (; col + 3 <= last; col += 4) {
    std::uint64_t word;
    std::memcpy(&word, row + col, sizeof word);
    const std::uint64_t x = word ^ lanes;
    if (((x - lanes) & ~x & tops) != 0) return true;
  }
  for (; col <= last; ++col)
    if (row[col] == 1) return true;
  return false;
}

int main() {
  std::int32_t value;

  read_int(value);
  io_check();
  TESTS = low_bits(value);
  read_ln();
  io_check();

  for (TEST = 1; TEST <= TESTS; ++TEST) {
    range_check(TEST, 1, most_tests);  // a sixth test case stops here
    Grid& C = cover_of(TEST);
    STATUS[TEST] = 2;
    CROSSES = 0;

    read_int(value);
    io_check();
    ROWS[TEST] = low_bits(value);
    read_int(value);
    io_check();
    COLS[TEST] = low_bits(value);
    read_ln();
    io_check();

    // A grid wider or taller than GRID stops at its first cell beyond it,
    // before that cell is read.
    for (ROW = 1; ROW <= ROWS[TEST]; ++ROW) {
      for (COL = 1; COL <= COLS[TEST]; ++COL) {
        range_check(ROW, 1, most_cells);
        range_check(COL, 1, most_cells);
        read_int(value);
        io_check();
        GRID[ROW][COL] = low_bits(value);
        read_end();
        io_check();
      }
      if (ROW == ROWS[TEST]) break;  // a bound of 32767 must not step ROW past it
    }

    if (ROWS[TEST] < 3 || COLS[TEST] < 3) {
      STATUS[TEST] = 0;
      continue;
    }

    // From here on the grid lies within 3..500 rows and columns.
    for (ROW = 2; ROW <= ROWS[TEST] - 1; ++ROW) {
      // A centre that is not 1 places no cross: a row without one is passed.
      if (!any_one(GRID[ROW], 2, COLS[TEST] - 1)) continue;
      for (COL = 2; COL <= COLS[TEST] - 1; ++COL) {
        // All ten cells are joined into one word, which is 0 exactly when
        // the five cells of GRID hold 1 and the five of C hold 0: one test,
        // with no jump per cell for either compiler to make (on a grid of
        // scattered 1-cells each test on its own would be a coin toss).
        const int misses = (GRID[ROW][COL] ^ 1) | (GRID[ROW - 1][COL] ^ 1) | (GRID[ROW + 1][COL] ^ 1) |
                           (GRID[ROW][COL - 1] ^ 1) | (GRID[ROW][COL + 1] ^ 1) | C[ROW][COL] | C[ROW - 1][COL] |
                           C[ROW + 1][COL] | C[ROW][COL - 1] | C[ROW][COL + 1];
        if (misses == 0) {
          CROSSES = next_cross(CROSSES);
          C[ROW][COL] = CROSSES;
          C[ROW - 1][COL] = CROSSES;
          C[ROW + 1][COL] = CROSSES;
          C[ROW][COL - 1] = CROSSES;
          C[ROW][COL + 1] = CROSSES;
        }
      }
    }

    // Accepted only when no 1-cell is left uncovered.
    for (ROW = 1; ROW <= ROWS[TEST]; ++ROW) {
      if (STATUS[TEST] == 0) break;
      if (!any_one(GRID[ROW], 1, COLS[TEST])) continue;
      for (COL = 1; COL <= COLS[TEST]; ++COL) {
        if (GRID[ROW][COL] == 1 && C[ROW][COL] == 0) {
          STATUS[TEST] = 0;
          break;
        }
      }
    }
  }

  // TESTS is at most 5 here: a sixth test case has stopped the program.
  for (TEST = 1; TEST <= TESTS; ++TEST) {
    if (STATUS[TEST] == 0) {
      write_str("-1", 0);
      io_check();
      write_ln();
      io_check();
      continue;
    }
    const Grid& C = cover_of(TEST);
    for (ROW = 1; ROW <= ROWS[TEST]; ++ROW) {
      // The row and the column count, taken once: the writes cannot change
      // them, and the compiler would load them again after every call.
      const std::int16_t* const cells = C[ROW];
      const std::int16_t cols = COLS[TEST];
      for (COL = 1; COL <= cols; ++COL) {
        write_int(cells[COL], 0);
        io_check();
        write_char(' ', 0);
        io_check();
        write_end();
        io_check();
      }
      write_ln();
      io_check();
    }
  }
}
