// SPDX-License-Identifier: 0BSD
// Inputs for abssweep: gen_abssweep <shape> <seed> [pairs] writes 100005
// pairs, the program's capacity, or the given number.
//   random  centres within +-10^9, radii within +-10^6: few equal events
//   ties    centres 0..1000, radii -50..50: many starts meet ends
//   same    one pair every time: one group of starts, one of ends
//   wide    coordinates up to 5 * 10^18, far beyond 32 bits
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: gen_abssweep random|ties|same|wide <seed> [pairs]\n");
    return 2;
  }
  const char* shape = argv[1];
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  const long long n = argc == 4 ? std::strtoll(argv[3], nullptr, 10) : 100005;
  auto below = [&](long long bound) {
    return static_cast<long long>(random() % static_cast<unsigned long long>(bound));
  };
  std::printf("%lld\n", n);
  for (long long i = 0; i < n; ++i) {
    long long centre, radius;
    if (std::strcmp(shape, "random") == 0) {
      centre = below(2000000001) - 1000000000;
      radius = below(2000001) - 1000000;
    } else if (std::strcmp(shape, "ties") == 0) {
      centre = below(1001);
      radius = below(101) - 50;
    } else if (std::strcmp(shape, "same") == 0) {
      centre = 7;
      radius = 3;
    } else if (std::strcmp(shape, "wide") == 0) {
      centre = below(4000000000000000000LL);
      radius = below(centre / 4 + 1) * (random() % 2 ? 1 : -1);  // start stays >= 0
    } else {
      std::fprintf(stderr, "gen_abssweep: unknown shape %s\n", shape);
      return 2;
    }
    std::printf("%lld %lld\n", centre, radius);
  }
  return 0;
}
