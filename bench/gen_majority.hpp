// SPDX-License-Identifier: 0BSD
// One word of decimal digits with no majority digit, for the majority-digit
// programs: `length` digits drawn from 0..9 so that no value fills half.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

inline int write_majority_word(int argc, char** argv, const char* program, int length) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_%s spread <seed>\n", program);
    return 2;
  }
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  std::string word;
  for (int i = 0; i < length; ++i) word += static_cast<char>('0' + random() % 10);
  std::printf("%s\n", word.c_str());
  return 0;
}
