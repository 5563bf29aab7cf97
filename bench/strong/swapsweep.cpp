// SPDX-License-Identifier: 0BSD
// Strong rival of swapsweep. Starts (+1 at centre - |radius| + 1) and ends
// (-1 at centre + |radius|, both modulo 2^64) are radix sorted apart and
// merged. The order among records of one position matters only where a start
// meets an end there; while no start meets an end the merge is the answer.
// Where one does, the answer depends on the exact order a quadratic exchange
// sort leaves such records in, which no short hand-written code reproduces:
// that order is then taken from the program's own O(n log n) computation by
// include.

#include "exchange_order.hpp"
#include "io.hpp"

namespace {

// Positions as unsigned keys of the same order.
std::uint64_t key(std::int64_t position) { return static_cast<std::uint64_t>(position) ^ (std::uint64_t{1} << 63); }

template <typename Position>
std::int64_t sweep_in_exchange_order(const std::vector<std::int64_t>& wide) {
  const std::vector<Position> position(wide.begin(), wide.end());
  std::int64_t total = 0, best = 0;
  for (const std::uint32_t j : swapsweep::exchange_order(swapsweep::View<Position>(position))) {
    total += j % 2 == 0 ? +1 : -1;
    if (total >= best) best = total;
  }
  return best;
}

// The sweep over the merged starts and ends, or -1 when a start meets an end.
std::int64_t sweep_merged(const std::vector<std::uint64_t>& start, const std::vector<std::uint64_t>& end) {
  std::int64_t total = 0, best = 0;
  std::size_t i = 0, j = 0;
  while (i < start.size() || j < end.size()) {
    if (j == end.size() || (i < start.size() && start[i] < end[j])) {
      ++i;
      if (++total >= best) best = total;
    } else if (i < start.size() && start[i] == end[j]) {
      return -1;
    } else {
      --total;
      ++j;
    }
  }
  return best;
}

}  // namespace

int main() {
  std::vector<std::int64_t> position;  // record 2i: pair i's start, 2i+1: its end
  bool narrow = true;
  {
    strong::Input in;  // let go once read
    const std::int64_t n = in.next();
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    position.resize(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto x = static_cast<std::uint64_t>(in.next());
      const std::int64_t radius = in.next();
      const std::uint64_t y = radius < 0 ? 0 - static_cast<std::uint64_t>(radius) : static_cast<std::uint64_t>(radius);
      const auto s = static_cast<std::int64_t>(x - y + 1), e = static_cast<std::int64_t>(x + y);
      position[2 * i] = s;
      position[2 * i + 1] = e;
      narrow = narrow && s == static_cast<std::int32_t>(s) && e == static_cast<std::int32_t>(e);
    }
  }
  std::int64_t best;
  {
    std::vector<std::uint64_t> start(position.size() / 2), end(position.size() / 2);
    for (std::size_t i = 0; i < start.size(); ++i) {
      start[i] = key(position[2 * i]);
      end[i] = key(position[2 * i + 1]);
    }
    strong::radix_sort(start);
    strong::radix_sort(end);
    best = sweep_merged(start, end);
  }
  if (best < 0)
    best = narrow ? sweep_in_exchange_order<std::int32_t>(position) : sweep_in_exchange_order<std::int64_t>(position);
  strong::Output out(24);
  out.put(best);
}
