// SPDX-License-Identifier: 0BSD
// The read baseline of the programs on the digit helpers: reads the number
// with digits::read_number, as they do, and nothing else.
#include <cstdio>
#include <cstring>

#include "digits.hpp"

int main() {
  char c[digits::cells];
  if (!digits::read_number("read_digits", c)) return 1;
  std::printf("%zu\n", std::strlen(c));
  return 0;
}
