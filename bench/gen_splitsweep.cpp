// SPDX-License-Identifier: 0BSD
// Inputs for splitsweep: gen_splitsweep <shape> <seed> [pairs] writes 100000
// pairs (centre, radius), or the given number, one pair per line, after the
// count.
//   random    centres and radii spread over the 32-bit range
//   nested    one centre, widths spread over the 32-bit range: all overlap
//   disjoint  short intervals side by side across the 32-bit range
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: gen_splitsweep random|nested|disjoint <seed> [pairs]\n");
    return 2;
  }
  const char* shape = argv[1];
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  const long n = argc == 4 ? std::atol(argv[3]) : 100000;
  constexpr long half = (1L << 30) - 1;  // |centre| and |radius| at most this: every end fits 32 bits
  std::uniform_int_distribution<long> spread(-half, half);
  const bool nested = std::strcmp(shape, "nested") == 0, disjoint = std::strcmp(shape, "disjoint") == 0;
  if (!nested && !disjoint && std::strcmp(shape, "random") != 0) {
    std::fprintf(stderr, "gen_splitsweep: unknown shape %s\n", shape);
    return 2;
  }
  std::printf("%ld\n", n);
  for (long i = 0; i < n; ++i) {
    if (nested) {
      std::printf("%ld %ld\n", std::uniform_int_distribution<long>(-5, 5)(random), spread(random));
    } else if (disjoint) {
      const long width = 2 * half / n;  // each interval in its own slot
      std::printf("%ld %ld\n", -half + i * width + width / 2,
                  std::uniform_int_distribution<long>(-width / 3, width / 3)(random));
    } else {
      std::printf("%ld %ld\n", spread(random), spread(random));
    }
  }
  return 0;
}
