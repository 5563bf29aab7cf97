// SPDX-License-Identifier: 0BSD
// Strong rival of crossgrid: one 502 x 502 grid kept across test cases (the
// border row and column below and right of a grid keep what earlier test
// cases left there), crosses placed greedily in row-major order and marked
// by their negated number, each grid written as magnitudes with no separators.
#include "io.hpp"

namespace {

std::int32_t matrix[502][502];

}  // namespace

int main() {
  strong::Input in;
  strong::Output out(std::size_t{1} << 24);
  const auto t = static_cast<std::int32_t>(in.next());
  for (std::int32_t test = 0; test < t; ++test) {
    const auto n = static_cast<std::int32_t>(in.next()), m = static_cast<std::int32_t>(in.next());
    for (std::int32_t r = 1; r <= n; ++r)
      for (std::int32_t c = 1; c <= m; ++c) matrix[r][c] = static_cast<std::int32_t>(in.next());
    std::int32_t res = 0;
    for (std::int32_t r = 1; r <= n; ++r)
      for (std::int32_t c = 1; c <= m; ++c)
        if (matrix[r][c] == 1 && matrix[r][c - 1] == 1 && matrix[r + 1][c] == 1 && matrix[r][c + 1] == 1 &&
            matrix[r - 1][c] == 1) {
          ++res;
          matrix[r][c] = matrix[r][c - 1] = matrix[r + 1][c] = matrix[r][c + 1] = matrix[r - 1][c] = -res;
        }
    if (res <= 0) {
      out.put("-1\n");
      continue;
    }
    for (std::int32_t r = 1; r <= n; ++r) {
      for (std::int32_t c = 1; c <= m; ++c) {
        const std::int32_t v = matrix[r][c];
        out.put(static_cast<std::uint64_t>(v < 0 ? 0 - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v)));
      }
      out.put('\n');
    }
  }
}
