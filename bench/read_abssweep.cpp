// Reads an abssweep input exactly as abssweep does, and nothing else.
#include "reader.hpp"

#include <cstdio>

const long long N = 100005;

reader::Input input;

int main() {
  long long n;
  if (!input.read(n) || n > N) return 1;
  unsigned long long checksum = 0;
  long long centre = 0, radius = 0;
  for (long long i = 0; i < n; i++) {
    if (!(input.read(centre) && input.read(radius)) && i == 0) return 1;
    checksum = checksum * 31 + static_cast<unsigned long long>(centre) * 7 + static_cast<unsigned long long>(radius);
  }
  std::printf("%llu\n", checksum);
  return 0;
}
