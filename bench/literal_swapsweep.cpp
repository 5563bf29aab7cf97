// swapsweep with its literal quadratic exchange sort, for comparing speed:
//   g++ -O2 -std=c++20 bench/literal_swapsweep.cpp -o literal_swapsweep
// Reads like swapsweep; holds at most 100002 pairs.
#include <cstdint>
#include <iostream>
#include <utility>

namespace {

struct Record {
  std::int64_t position;
  std::int64_t weight;
};

constexpr std::int64_t capacity = 100002;

std::int64_t n, x, y;
Record niz2[200005];
std::int64_t k, res, maxi;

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
  read(n);
  for (std::int64_t i = 0; i < n && i < capacity; ++i) {
    read(x);
    read(y);
    std::uint64_t uy = static_cast<std::uint64_t>(y);
    if (y < 0) uy = 0 - uy;
    y = static_cast<std::int64_t>(uy);
    const std::uint64_t ux = static_cast<std::uint64_t>(x);
    niz2[k++] = {static_cast<std::int64_t>(ux - uy + 1), +1};
    niz2[k++] = {static_cast<std::int64_t>(uy + ux), -1};
  }
  for (std::int64_t i = 0; i < k; ++i)
    for (std::int64_t j = i + 1; j < k; ++j)
      if (niz2[j].position < niz2[i].position) std::swap(niz2[i], niz2[j]);
  for (std::int64_t j = 0; j < k; ++j) {
    res += niz2[j].weight;
    if (res >= maxi) maxi = res;
  }
  std::cout << maxi;
  return 0;
}
