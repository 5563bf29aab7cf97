// SPDX-License-Identifier: 0BSD
// Reads a number as a word of decimal digits and tries each of its positions
// as a candidate: that position's digit becomes the target, and a walk from
// the rightmost digit leftwards raises digits to the target, carrying into the
// left neighbour where a digit is above it, until the target fills more than
// half of the positions. Each raise costs its difference times the place value;
// the construction of the cheapest candidate (the earliest among equal costs)
// is written as characters. Digits are held as characters, and a raised "9"
// becomes ":", the character after it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "platform.hpp"
#include "word.hpp"

namespace {

void complain(const char* what) { std::fprintf(stderr, "majcost: %s\n", what); }

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Standard input, through the plain programs' reader.
reader::Input input;

// Reads the first word of standard input into word, as the stream's word
// extraction with its width does; on failure says why and returns false.
bool read_word(char (&word)[101]) {
  const std::size_t got = reader::extract_word(input, word, sizeof word - 1);
  if (input.unreadable()) return complain("cannot read standard input"), false;
  if (got == 0) return complain("no word in the input"), false;
  const int next = input.peek();
  if (next >= 0 && !reader::Input::space(static_cast<char>(next)))
    return complain("the word is longer than 100 characters"), false;
  return true;
}

// Writes out what is still buffered; a lost write ends the run with status 1.
int finish() {
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
    complain("cannot write standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  platform::keep_running_on_write_failures();
  char word[101];
  char work[100];
  char chosen[100];
  char target;
  std::int32_t last = 0;
  std::int32_t cnt;
  std::uint32_t cost;  // wraps modulo 2^32; compared as signed
  std::int32_t best = 1000000000;
  std::uint32_t power;  // 10^k modulo 2^32

  if (!read_word(word)) return 1;

  // The number is the run of digits at the start of the word. When the first
  // 100 characters are all digits nothing ends the run, and last stays 0.
  for (std::int32_t p = 0; p < 100; ++p) {
    if (!is_digit(word[p])) {
      last = p - 1;
      break;
    }
  }

  // Written when no candidate costs less than the start value of best.
  for (std::int32_t m = 0; m <= last; ++m) chosen[m] = word[m];

  for (std::int32_t p = 0; p <= last; ++p) {
    for (std::int32_t m = 0; m <= last; ++m) work[m] = word[m];
    target = word[p];
    cnt = 0;
    for (std::int32_t m = 0; m <= last; ++m)
      if (work[m] == target) ++cnt;
    cost = 0;
    power = 1;

    // A walk that needs a position left of the number (a carry out of the
    // first digit, or a count still too small after it) does not construct
    // this number, so such a candidate is dropped.
    bool sound = true;
    std::int32_t m = last;
    while (cnt < (last + 1) / 2 + 1) {
      if (m < 0) {
        sound = false;
        break;
      }
      if (work[m] == target) {
        // already the target
      } else if (work[m] < target) {
        // Priced from the digit as read, even when a carry has raised it.
        cost += static_cast<std::uint32_t>(target - word[m]) * power;
        work[m] = target;
        ++cnt;
      } else if (m == 0) {
        sound = false;
        break;
      } else if (work[m - 1] == target) {
        // The digit stays; a ":" left here resolves into the neighbour, which
        // becomes the character after the target.
        if (work[m] == ':') {
          work[m] = '0';
          ++work[m - 1];
        }
      } else {
        // Carry into the left neighbour, priced from the working digit
        // before it becomes the target.
        ++work[m - 1];
        cost += static_cast<std::uint32_t>(target - work[m] + 10) * power;
        work[m] = target;
        ++cnt;
      }
      power *= 10;
      --m;
    }

    if (sound && static_cast<std::int32_t>(cost) < best) {
      best = static_cast<std::int32_t>(cost);
      for (std::int32_t k = 0; k <= last; ++k) chosen[k] = work[k];
    }
  }

  for (std::int32_t m = 0; m <= last; ++m) std::cout << chosen[m];
  return finish();
}
