// SPDX-License-Identifier: 0BSD
// Strong rival of abssweep: starts and ends sorted apart by radix sort, then
// merged with ends first at equal coordinates; the largest count after a
// start is the answer (touching intervals and radius 0 then never count).
#include "io.hpp"

int main() {
  strong::Input in;
  const std::int64_t n = in.next();
  std::vector<std::uint64_t> start(static_cast<std::size_t>(n)), end(static_cast<std::size_t>(n));
  constexpr std::uint64_t offset = 5000000000;  // makes every valid start positive
  for (std::int64_t i = 0; i < n; ++i) {
    const auto centre = static_cast<std::uint64_t>(in.next());
    std::int64_t radius = in.next();
    const std::uint64_t r = radius < 0 ? 0 - static_cast<std::uint64_t>(radius) : static_cast<std::uint64_t>(radius);
    start[i] = centre + offset - r;
    end[i] = centre + offset + r;
  }
  strong::radix_sort(start);
  strong::radix_sort(end);
  std::int64_t open = 0, best = 0;
  for (std::size_t i = 0, j = 0; i < start.size();) {
    if (j < end.size() && end[j] <= start[i]) {
      --open, ++j;
    } else {
      ++i;
      if (++open > best) best = open;
    }
  }
  strong::Output out(24);
  out.put(best);
  out.put('\n');
}
