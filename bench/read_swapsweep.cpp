// Reads a swapsweep input exactly as swapsweep does, and nothing else.
#include <cstdint>
#include <iostream>

namespace {

constexpr std::int64_t capacity = 100002;

std::int64_t n, x, y;

bool read(std::int64_t& into) {
  std::int64_t value;
  if (!(std::cin >> value)) return false;
  into = value;
  return true;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);  // nothing is written before the input is read
  std::uint64_t checksum = 0;
  read(n);
  for (std::int64_t i = 0; i < n; ++i) {
    const bool fresh = read(x);
    read(y);
    if (!fresh && i >= capacity) break;
    checksum = checksum * 31 + static_cast<std::uint64_t>(x) * 7 + static_cast<std::uint64_t>(y);
  }
  std::cout << checksum;
  return 0;
}
