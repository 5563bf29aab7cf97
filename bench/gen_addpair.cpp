// SPDX-License-Identifier: 0BSD
// Inputs for addpair: gen_addpair sum <seed> writes two numbers whose sum
// fits 16 bits, followed by a long rest of the line that is discarded.
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_addpair sum <seed>\n");
    return 2;
  }
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  std::printf("%d %d", static_cast<int>(random() % 32768) - 16384, static_cast<int>(random() % 32768) - 16384);
  for (int i = 0; i < 100000; ++i) std::printf(" %d", static_cast<int>(random() % 1000));
  std::printf("\n");
  return 0;
}
