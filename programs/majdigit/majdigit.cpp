// SPDX-License-Identifier: 0BSD
// Reads a number as a word of decimal digits. A number that has a majority
// digit (one value in more than half of the positions) is written back as it
// stands. Otherwise a search from the cell after the number leftwards raises
// one cell at a time, clearing the cells after it, until some position passes
// `proveri`; that position's value becomes the target `pocetni`, a fill from
// the right raises the cells below the target, and the cells are written.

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
  std::int32_t i;
  bool ok = true;

  if (!read_number("majdigit", c)) return 1;
  len = static_cast<std::int32_t>(std::strlen(c));
  n = len / 2;

  for (i = 0; i < len; ++i) {
    a[i] = c[i] - '0';
    a1[i] = a[i];
    ++br[a[i]];
    if (br[a[i]] > n) {
      for (std::int32_t j = 0; j < len; ++j) std::printf("%c", c[j]);
      return finish("majdigit");
    }
  }

  // Search. The first position is the cell after the number, which no
  // procedure reads, so its trials test the digits as read. A success sets
  // i to -50, which ends the search and keeps the cells as that trial left them.
  i = len;
  while (i >= 0) {
    postavi(i);
    while (a[i] <= 9) {
      ++a[i];
      for (std::int32_t j = 0; j < len; ++j) {
        if (proveri(j) == 1) {
          pocetni = a[j];
          i = -50;
          ok = false;
          break;
        }
      }
      if (!ok) break;
    }
    if (i > -25) postavi2();
    --i;
  }

  // Fill. br counts the digits as read and the cells raised here, not what
  // the search changed, so the fill may stop early or run through.
  for (i = len - 1; i >= 0; --i) {
    if (a[i] < pocetni) {
      a[i] = pocetni;
      ++br[pocetni];
    }
    if (br[pocetni] > n) break;
  }

  print();
  return finish("majdigit");
}
