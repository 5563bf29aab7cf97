// Reads a majdigit2 input exactly as majdigit2 does, and nothing else.
#include <cstdio>
#include <cstring>

#include "digits.hpp"

int main() {
  char c[digits::cells];
  if (!digits::read_number("read_majdigit2", c)) return 1;
  std::printf("%zu\n", std::strlen(c));
  return 0;
}
