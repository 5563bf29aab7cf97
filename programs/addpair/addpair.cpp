// SPDX-License-Identifier: 0BSD
// addpair: the sum of two signed 16-bit integers, on the checked runtime.
// A number or a sum outside -32768..32767 stops the program with run-time
// error 201 before it is stored.
#include <cstdint>

#include "conrt.hpp"

using namespace conrt;

std::int16_t A, B, C;

int main() {
  std::int32_t value;
  read_int(value);
  io_check();
  range_check(value, -32768, 32767);
  A = static_cast<std::int16_t>(value);
  read_int(value);
  io_check();
  range_check(value, -32768, 32767);
  B = static_cast<std::int16_t>(value);
  read_ln();
  io_check();

  const std::int32_t sum = checked_add(A, B);
  range_check(sum, -32768, 32767);
  C = static_cast<std::int16_t>(sum);

  write_int(C, 0);
  io_check();
  write_ln();
  io_check();
}
