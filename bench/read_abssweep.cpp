// Reads an abssweep input exactly as abssweep does, and nothing else.
#include <iostream>

const long long N = 100005;

bool read(long long& x) {
  long long v;
  if (!(std::cin >> v)) return false;
  x = v;
  return true;
}

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  long long n;
  if (!read(n) || n > N) return 1;
  unsigned long long checksum = 0;
  long long centre = 0, radius = 0;
  for (long long i = 0; i < n; i++) {
    if (!(read(centre) && read(radius)) && i == 0) return 1;
    checksum = checksum * 31 + static_cast<unsigned long long>(centre) * 7 + static_cast<unsigned long long>(radius);
  }
  std::cout << checksum << '\n';
  return 0;
}
