// SPDX-License-Identifier: 0BSD
// swapsweep with its literal quadratic exchange sort (the tests' reference,
// exchange_sort.hpp), for comparing speed. Reads like swapsweep; holds at
// most 100002 pairs.
#include <cstdint>
#include <iostream>
#include <vector>

#include "exchange_sort.hpp"

namespace {

constexpr std::int64_t capacity = 100002;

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
  std::int64_t n = 0, x = 0, y = 0;
  // Each pair's start (weight +1) and then its end (weight -1): an even
  // record index is a start.
  std::vector<std::int64_t> position;
  read(n);
  for (std::int64_t i = 0; i < n && i < capacity; ++i) {
    read(x);
    read(y);
    std::uint64_t uy = static_cast<std::uint64_t>(y);
    if (y < 0) uy = 0 - uy;
    const std::uint64_t ux = static_cast<std::uint64_t>(x);
    position.push_back(static_cast<std::int64_t>(ux - uy + 1));
    position.push_back(static_cast<std::int64_t>(uy + ux));
  }
  std::int64_t res = 0, maxi = 0;
  for (const std::uint32_t record : swapsweep::literal_exchange_order(position)) {
    res += record % 2 == 0 ? +1 : -1;
    if (res >= maxi) maxi = res;
  }
  std::cout << maxi;
  return 0;
}
