// SPDX-License-Identifier: 0BSD
// Strong rival of crossbatch: up to five grids read first (counts' lines
// discarded after the counts, every value kept as its low 16 bits), crosses
// placed greedily inside the border and numbered in 16 bits, each grid
// written after all input as numbers followed by a space, or -1 when it is
// smaller than 3 x 3 or leaves a 1 uncovered. Lines end in CR LF.
#include "io.hpp"

namespace {

std::int16_t grid[502][502];
std::int16_t cover[5][502][502];
bool accepted[5];
std::int16_t rows[5], cols[5];

std::int16_t low16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

bool all_one(int r, int c) {
  return grid[r][c] == 1 && grid[r - 1][c] == 1 && grid[r + 1][c] == 1 && grid[r][c - 1] == 1 && grid[r][c + 1] == 1;
}

}  // namespace

int main() {
  strong::Input in;
  const std::int16_t tests = low16(in.next());
  in.skip_line();
  const int count = tests < 5 ? tests : 5;
  for (int test = 0; test < count; ++test) {
    const int R = rows[test] = low16(in.next()), C = cols[test] = low16(in.next());
    in.skip_line();
    for (int r = 1; r <= R; ++r)
      for (int c = 1; c <= C; ++c) grid[r][c] = low16(in.next());
    accepted[test] = R >= 3 && C >= 3;
    if (!accepted[test]) continue;
    auto& k = cover[test];
    std::uint16_t crosses = 0;
    for (int r = 2; r < R; ++r)
      for (int c = 2; c < C; ++c)
        if (all_one(r, c) && (k[r][c] | k[r - 1][c] | k[r + 1][c] | k[r][c - 1] | k[r][c + 1]) == 0)
          k[r][c] = k[r - 1][c] = k[r + 1][c] = k[r][c - 1] = k[r][c + 1] = static_cast<std::int16_t>(++crosses);
    for (int r = 1; r <= R && accepted[test]; ++r)
      for (int c = 1; c <= C; ++c)
        if (grid[r][c] == 1 && k[r][c] == 0) accepted[test] = false;
  }
  strong::Output out(std::size_t{1} << 24);
  for (int test = 0; test < count; ++test) {
    if (!accepted[test]) {
      out.put("-1\r\n");
      continue;
    }
    for (int r = 1; r <= rows[test]; ++r) {
      for (int c = 1; c <= cols[test]; ++c) {
        out.put(static_cast<std::int64_t>(cover[test][r][c]));
        out.put(' ');
      }
      out.put("\r\n");
    }
  }
}
