// SPDX-License-Identifier: 0BSD
// Inputs for crossgrid: gen_crossgrid <shape> <seed> [grids [side]] writes 20
// test cases of 500 x 500 cells, or the given number of grids of the given
// side.
//   dense   a cell is 1 with probability 7/8: many crosses, every grid printed
//   ones    every cell 1: crosses as tightly packed as the scan places them
//   half    a cell is 1 with probability 1/2: few crosses
//   zeros   every cell 0: no cross, every result "-1"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: gen_crossgrid dense|ones|half|zeros <seed> [grids [side]]\n");
    return 2;
  }
  const char* shape = argv[1];
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  const int t = argc >= 4 ? std::atoi(argv[3]) : 20;
  const int side = argc == 5 ? std::atoi(argv[4]) : 500;
  unsigned ones_in_eight;  // chance of a 1, in eighths
  if (std::strcmp(shape, "dense") == 0) {
    ones_in_eight = 7;
  } else if (std::strcmp(shape, "ones") == 0) {
    ones_in_eight = 8;
  } else if (std::strcmp(shape, "half") == 0) {
    ones_in_eight = 4;
  } else if (std::strcmp(shape, "zeros") == 0) {
    ones_in_eight = 0;
  } else {
    std::fprintf(stderr, "gen_crossgrid: unknown shape %s\n", shape);
    return 2;
  }
  std::printf("%d\n", t);
  std::string row;
  for (int k = 0; k < t; k++) {
    std::printf("%d %d\n", side, side);
    for (int r = 0; r < side; r++) {
      row.clear();
      for (int c = 0; c < side; c++) {
        row += random() % 8 < ones_in_eight ? '1' : '0';
        row += c == side - 1 ? '\n' : ' ';
      }
      std::fputs(row.c_str(), stdout);
    }
  }
  return 0;
}
