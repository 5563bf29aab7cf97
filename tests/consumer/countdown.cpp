// SPDX-License-Identifier: 0BSD
// countdown: a checked program of its own, built on an installed conrt.
// Reads a count and writes it down to 0, one number a line; a count outside
// 0..100 stops the program with run-time error 201 at the check in SETCOUNT.
#include <conrt.hpp>

#include <cstdint>

using namespace conrt;

std::int16_t COUNT;

CONRT_PROCEDURE void SETCOUNT(std::int32_t value) {
  range_check(value, 0, 100);
  COUNT = static_cast<std::int16_t>(value);
}

int main() {
  std::int32_t value;
  read_int(value);
  io_check();
  read_ln();
  io_check();
  SETCOUNT(value);
  for (std::int32_t i = COUNT; i >= 0; i = checked_sub(i, 1)) {
    write_int(i, 0);
    io_check();
    write_ln();
    io_check();
  }
}
