// SPDX-License-Identifier: 0BSD
#include "digits.hpp"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "word.hpp"

namespace digits {

std::int32_t br[11];
std::int32_t a[cells];
std::int32_t a1[cells];
std::int32_t len;
std::int32_t n;
std::int32_t pocetni;

namespace {

// The positions of the number that lie inside the cells, even if a caller
// has set len beyond them.
std::int32_t held() { return len < 0 ? 0 : (len > max_len ? max_len : len); }

void complain(const char* program, const char* what) { std::fprintf(stderr, "%s: %s\n", program, what); }

}  // namespace

std::int32_t proveri(std::int32_t x) {
  if (x < 0 || x >= held()) return 0;
  std::int32_t br2 = 0;
  for (std::int32_t i = 0; i <= x; ++i)
    if (a[i] == a[x]) ++br2;
  for (std::int32_t i = x + 1; i < held(); ++i) {
    if (a[i] <= a[x]) ++br2;
    if (br2 > n) return 1;
  }
  return 0;
}

void print() {
  for (std::int32_t i = 0; i < held(); ++i) std::printf("%i", static_cast<int>(a[i]));
  std::cout << std::endl;
}

void postavi(std::int32_t x) {
  std::int32_t from = x < 0 ? 0 : (x >= held() ? held() : x + 1);
  for (std::int32_t i = from; i < held(); ++i) a[i] = 0;
}

void postavi2() {
  for (std::int32_t j = 0; j < held(); ++j) a[j] = a1[j];
}

}  // namespace digits

namespace digits {

namespace {

// Standard input, through the plain programs' reader.
reader::Input input;

}  // namespace

bool read_number(const char* program, char (&c)[cells]) {
  const std::size_t got = reader::scan_word(input, c, max_len);
  if (input.unreadable()) return complain(program, "cannot read standard input"), false;
  if (got == 0) return complain(program, "no number in the input"), false;
  const int next = input.peek();
  if (next >= 0 && !reader::Input::space(static_cast<char>(next)))
    return complain(program, "the number is longer than 104 digits"), false;
  // A zero byte inside the word would end it early; it is not a digit either.
  if (std::strlen(c) != got) return complain(program, "the number holds a character that is not a digit"), false;
  for (const char* p = c; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return complain(program, "the number holds a character that is not a digit"), false;
  return true;
}

int finish(const char* program) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
    complain(program, "cannot write standard output");
    return 1;
  }
  return 0;
}

}  // namespace digits
