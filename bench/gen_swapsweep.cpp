// SPDX-License-Identifier: 0BSD
// Inputs for swapsweep: gen_swapsweep <shape> <seed> [pairs] writes 100002
// pairs, or the given number.
//   ties        centres 0..1000, radii 0..50: many starts meet ends
//   decreasing  radius-0 pairs with decreasing centres: the exchange sort's
//               worst case, every pass carries a record across the array
//   same        one pair n times: two positions of n records each
//   wide        centres and radii over the whole 64-bit range: few ties
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: gen_swapsweep ties|decreasing|same|wide <seed> [pairs]\n");
    return 2;
  }
  const char* shape = argv[1];
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  const long long n = argc == 4 ? std::strtoll(argv[3], nullptr, 10) : 100002;
  std::printf("%lld\n", n);
  for (long long i = 0; i < n; ++i) {
    long long x, y;
    if (std::strcmp(shape, "ties") == 0) {
      x = static_cast<long long>(random() % 1001);
      y = static_cast<long long>(random() % 51);
    } else if (std::strcmp(shape, "decreasing") == 0) {
      x = n - i;
      y = 0;
    } else if (std::strcmp(shape, "same") == 0) {
      x = 7;
      y = 3;
    } else if (std::strcmp(shape, "wide") == 0) {
      x = static_cast<long long>(random());
      y = static_cast<long long>(random());
    } else {
      std::fprintf(stderr, "gen_swapsweep: unknown shape %s\n", shape);
      return 2;
    }
    std::printf("%lld %lld\n", x, y);
  }
  return 0;
}
