// SPDX-License-Identifier: 0BSD
// Inputs for sortdown: gen_sortdown <shape> <seed> writes the count 105 and
// 105 integers.
//   random  decimal values over the whole 32-bit range
//   forms   the same in mixed decimal, octal and hexadecimal forms
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "random") != 0 && std::strcmp(argv[1], "forms") != 0)) {
    std::fprintf(stderr, "usage: gen_sortdown random|forms <seed>\n");
    return 2;
  }
  const bool forms = std::strcmp(argv[1], "forms") == 0;
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  std::printf("105\n");
  for (int i = 0; i < 105; ++i) {
    const long long value = static_cast<int>(random());
    const long long magnitude = value < 0 ? -value : value;
    const char* sign = value < 0 ? "-" : "";
    switch (forms ? i % 3 : 0) {
      case 0: std::printf("%lld\n", value); break;
      case 1: std::printf("%s0%llo\n", sign, magnitude); break;
      default: std::printf("%s0x%llx\n", sign, magnitude); break;
    }
  }
  return 0;
}
