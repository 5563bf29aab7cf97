// Reads a majdigit2 input exactly as majdigit2 does, and nothing else.
#include <cstdio>
#include <cstring>

int main() {
  char c[105];
  int start = 0, end = 0;
  if (std::scanf(" %n%104s%n", &start, c, &end) != 1) return 1;
  std::getchar();
  std::printf("%zu\n", std::strlen(c));
  return 0;
}
