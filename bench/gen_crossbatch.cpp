// SPDX-License-Identifier: 0BSD
// Inputs for crossbatch: gen_crossbatch <shape> <seed> [grids [side]] writes
// five test cases of 500 x 500 cells, or the given number of grids of the
// given side, one grid row per line.
//   tiling  the crosses of a plane tiling that fit the grid: every grid
//           accepted, about 49600 crosses each (numbers wrap past 32767)
//   zeros   every cell 0: accepted, every cell printed as 0
//   half    a cell is 1 with probability 1/2: rejected, "-1"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: gen_crossbatch tiling|zeros|half <seed> [grids [side]]\n");
    return 2;
  }
  const char* shape = argv[1];
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  const bool tiling = std::strcmp(shape, "tiling") == 0, zeros = std::strcmp(shape, "zeros") == 0;
  if (!tiling && !zeros && std::strcmp(shape, "half") != 0) {
    std::fprintf(stderr, "gen_crossbatch: unknown shape %s\n", shape);
    return 2;
  }
  const int grids = argc >= 4 ? std::atoi(argv[3]) : 5;
  const int size = argc == 5 ? std::atoi(argv[4]) : 500;
  // Tiling: centres where (r + 2c + shift) % 5 == 0 tile the plane; a cell is
  // 1 when it belongs to a cross whose five cells lie inside the grid.
  auto centre = [size](int r, int c, int shift) {
    return r >= 2 && r <= size - 1 && c >= 2 && c <= size - 1 && (r + 2 * c + shift) % 5 == 0;
  };
  std::printf("%d\n", grids);
  std::string row;
  for (int k = 0; k < grids; ++k) {
    const int shift = static_cast<int>(random() % 5);
    std::printf("%d %d\n", size, size);
    for (int r = 1; r <= size; ++r) {
      row.clear();
      for (int c = 1; c <= size; ++c) {
        bool one = false;
        if (tiling) {
          one = centre(r, c, shift) || centre(r - 1, c, shift) || centre(r + 1, c, shift) || centre(r, c - 1, shift) ||
                centre(r, c + 1, shift);
        } else if (!zeros) {
          one = random() % 2 == 0;
        }
        row += one ? '1' : '0';
        row += c == size ? '\n' : ' ';
      }
      std::fputs(row.c_str(), stdout);
    }
  }
  return 0;
}
