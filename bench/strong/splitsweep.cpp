// SPDX-License-Identifier: 0BSD
// Strong rival of splitsweep: starts and ends sorted apart by radix sort, then
// merged with ends first at equal coordinates; the largest count after a
// start is the answer. Valid input keeps every start and end within 32 bits.
#include "io.hpp"

int main() {
  strong::Input in;
  const std::int64_t n = in.next();
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::vector<std::uint64_t> start(count), end(count);
  constexpr std::uint64_t offset = std::uint64_t{1} << 32;  // keeps the keys' order unsigned
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t centre = in.next(), radius = in.next();
    const std::int64_t r = radius < 0 ? -radius : radius;
    start[i] = static_cast<std::uint64_t>(centre - r) + offset;
    end[i] = static_cast<std::uint64_t>(centre + r) + offset;
  }
  strong::radix_sort(start);
  strong::radix_sort(end);
  std::int64_t open = 0, best = 0;
  for (std::size_t i = 0, j = 0; i < count;) {
    if (j < count && end[j] <= start[i]) {
      --open, ++j;
    } else {
      ++i;
      if (++open > best) best = open;
    }
  }
  strong::Output out(16);
  out.put(best);
}
