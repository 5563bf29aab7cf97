// SPDX-License-Identifier: 0BSD
// Reads a number as a word of decimal digits. A number that has a majority
// digit (one value in more than half of the positions) is written back as it
// stands; otherwise a trial search runs over the positions from the right and
// the smallest target value it saw, `minprov`, is written.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "digits.hpp"
#include "platform.hpp"

using namespace digits;

int main() {
  platform::keep_running_on_write_failures();
  char c[cells];
  std::int32_t minprov = 10;

  if (!read_number("majdigit2", c)) return 1;
  len = static_cast<std::int32_t>(std::strlen(c));
  n = len / 2;

  for (std::int32_t i = 0; i < len; ++i) {
    a[i] = c[i] - '0';
    a1[i] = a[i];
    ++br[a[i]];
    if (br[a[i]] > n) {
      for (std::int32_t j = 0; j < len; ++j) std::printf("%c", c[j]);
      return finish("majdigit2");
    }
  }

  for (std::int32_t i = len - 1; i >= 0; --i) {
    postavi(i);
    while (a[i] <= 9) {
      ++a[i];
      if (proveri(i) == 1) pocetni = a[i];
      if (pocetni < minprov) minprov = pocetni;
    }
    postavi2();
  }

  std::cout << minprov;
  return finish("majdigit2");
}
