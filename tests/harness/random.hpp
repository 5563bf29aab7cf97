// SPDX-License-Identifier: 0BSD
// Random inputs shared by the end-to-end tests: words of decimal digits
// drawn so that the majority rule is met, just missed and far missed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace harness {

inline int draw(std::mt19937_64& random, int low, int high) {
  return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
}

// A length from 1 to `most`: mostly short, where every branch is close, now
// and then anything up to `most`.
inline int random_length(std::mt19937_64& random, int most) {
  return random() % 4 == 0 ? draw(random, 1, most) : draw(random, 1, std::min(most, 12));
}

// `length` characters, each drawn from `values`.
inline std::string random_digits(std::mt19937_64& random, int length, const std::string& values) {
  std::string word;
  for (int i = 0; i < length; ++i) word += values[random() % values.size()];
  return word;
}

// `length` decimal digits from a random few of the ten values, in one of
// three kinds: any order; one value favoured, so that it fills about half of
// the positions, just above or just below a majority; or rising, with a
// swap or two, so that small digits come first and large ones last.
inline std::string random_digit_word(std::mt19937_64& random, int length) {
  std::vector<char> values = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  std::shuffle(values.begin(), values.end(), random);
  values.resize(static_cast<std::size_t>(draw(random, 1, 10)));
  const int kind = draw(random, 0, 2);
  std::string word;
  for (int i = 0; i < length; ++i)
    word += kind == 1 && random() % 2 == 0 ? values[0] : values[random() % values.size()];
  if (kind == 2) {
    std::sort(word.begin(), word.end());
    for (int swaps = draw(random, 0, 2); swaps-- > 0;)
      std::swap(word[random() % word.size()], word[random() % word.size()]);
  }
  return word;
}

}  // namespace harness
