// Reads a swapsweep input exactly as swapsweep does, and nothing else.
#include <cstdint>
#include <iostream>

#include "programs/swapsweep/input.hpp"

namespace {

constexpr std::int64_t capacity = 100002;

swapsweep::Input input;
std::int64_t n, x, y;

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);  // nothing is written before the input is read
  std::uint64_t checksum = 0;
  input.read(n);
  for (std::int64_t i = 0; i < n; ++i) {
    const bool fresh = input.read(x);
    input.read(y);
    if (!fresh && i >= capacity) break;
    checksum = checksum * 31 + static_cast<std::uint64_t>(x) * 7 + static_cast<std::uint64_t>(y);
  }
  std::cout << checksum;
  return 0;
}
