// Strong rival of swapsweep. Its answer depends on the exact order in which
// a quadratic exchange sort leaves events of equal position, which no short
// hand-written code reproduces; the order is therefore taken from the
// program's own O(n log n) computation by include, and everything around it
// (reading, positions, sweep, writing) is hand-written.
#include <span>

#include "io.hpp"
#include "programs/swapsweep/order.hpp"

namespace {

template <typename Position>
std::int64_t sweep(const std::vector<Position>& position) {
  std::int64_t total = 0, best = 0;
  for (const std::uint32_t j : swapsweep::exchange_order(std::span<const Position>(position))) {
    total += j % 2 == 0 ? +1 : -1;
    if (total >= best) best = total;
  }
  return best;
}

}  // namespace

int main() {
  // Record 2i is pair i's start at centre - |radius| + 1, record 2i+1 its end
  // at centre + |radius|, both modulo 2^64. The input is let go once read.
  std::vector<std::int64_t> position;
  bool narrow = true;
  {
    strong::Input in;
    const std::int64_t n = in.next();
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    position.resize(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto x = static_cast<std::uint64_t>(in.next());
      const std::int64_t radius = in.next();
      const std::uint64_t y =
          radius < 0 ? 0 - static_cast<std::uint64_t>(radius) : static_cast<std::uint64_t>(radius);
      const auto s = static_cast<std::int64_t>(x - y + 1), e = static_cast<std::int64_t>(x + y);
      position[2 * i] = s;
      position[2 * i + 1] = e;
      narrow = narrow && s == static_cast<std::int32_t>(s) && e == static_cast<std::int32_t>(e);
    }
  }
  std::int64_t best;
  if (narrow) {
    best = sweep(std::vector<std::int32_t>(position.begin(), position.end()));
  } else {
    best = sweep(position);
  }
  strong::Output out(24);
  out.put(best);
}
