// SPDX-License-Identifier: 0BSD
// Inputs for gapwalk: gen_gapwalk <shape> <seed> writes 3000 positions, one
// per line, after the header "3000 V D".
//   random      positions spread over 0..100000000, limit 1000000: many resets
//   ascending   the positions already in ascending order
//   descending  the positions in descending order
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_gapwalk random|ascending|descending <seed>\n");
    return 2;
  }
  const char* shape = argv[1];
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  constexpr int n = 3000;
  constexpr long end = 100000000;
  std::vector<long> positions;
  for (int i = 0; i < n; ++i) positions.push_back(std::uniform_int_distribution<long>(0, end)(random));
  if (std::strcmp(shape, "ascending") == 0) {
    std::sort(positions.begin(), positions.end());
  } else if (std::strcmp(shape, "descending") == 0) {
    std::sort(positions.begin(), positions.end(), std::greater<>());
  } else if (std::strcmp(shape, "random") != 0) {
    std::fprintf(stderr, "gen_gapwalk: unknown shape %s\n", shape);
    return 2;
  }
  std::printf("%d %ld %d\n", n, end, 1000000);
  for (long p : positions) std::printf("%ld\n", p);
  return 0;
}
