// Reads a sortdown input exactly as sortdown does, and nothing else.
#include <climits>
#include <cstdio>

int main() {
  long long count = 0, value = 0;
  if (std::scanf("%lli", &count) != 1 || count < INT_MIN || count > INT_MAX || count > 105) return 1;
  unsigned long long checksum = 0;
  for (long long i = 0; i < count; ++i) {
    if (std::scanf("%lli", &value) != 1 || value < INT_MIN || value > INT_MAX) break;
    checksum = checksum * 31 + static_cast<unsigned long long>(value);
  }
  std::printf("%llu\n", checksum);
  return 0;
}
