// Reads a crossbatch input exactly as crossbatch does, and nothing else;
// writes a checksum of what it read.
#include <cstdint>

#include "conrt.hpp"

using namespace conrt;

constexpr std::int16_t most_tests = 5;
constexpr std::int16_t most_cells = 500;

std::int16_t TESTS, TEST, ROW, COL;
// Indexed from 1, so row 0 and column 0 stay zero. All test cases share this grid, each
// overwriting the cells it covers.
std::int16_t GRID[most_cells + 1][most_cells + 1];
std::int16_t ROWS[most_tests + 1], COLS[most_tests + 1];

// Keeps the value modulo 65536, read as signed: 65537 becomes 1 and 40000 becomes -25536.
std::int16_t low_bits(std::int32_t value) { return static_cast<std::int16_t>(value); }

int main() {
  std::int32_t value;
  std::uint32_t checksum = 0;

  read_int(value);
  io_check();
  TESTS = low_bits(value);
  read_ln();
  io_check();

  for (TEST = 1; TEST <= TESTS; ++TEST) {
    range_check(TEST, 1, most_tests);
    read_int(value);
    io_check();
    ROWS[TEST] = low_bits(value);
    read_int(value);
    io_check();
    COLS[TEST] = low_bits(value);
    read_ln();
    io_check();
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
      // With ROWS at 32767 and no columns, no range check runs and ++ROW would wrap to -32768, so
      // the loop would never end without this exit.
      if (ROW == ROWS[TEST]) break;
    }
  }
  // Sums the final grid, cells left by earlier, larger test cases included; -1 counts as 65535.
  for (const auto& row : GRID)
    for (std::int16_t cell : row) checksum = checksum * 31 + static_cast<std::uint16_t>(cell);
  write_int(static_cast<std::int32_t>(checksum), 0);
  io_check();
  write_ln();
  io_check();
}
