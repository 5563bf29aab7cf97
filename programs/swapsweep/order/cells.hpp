// SPDX-License-Identifier: 0BSD
// A set of cells 0..size-1 that can hold a cell, count the held cells before
// one, and find and free the rank-th held cell, each in a few steps.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.hpp"
#include "config.hpp"

namespace swapsweep {

// One bit per cell, and above the words a tree of fan-out 8. A node has a
// lane per child holding how many cells its earlier siblings hold, so each
// operation touches one node per level, through loops of 8 lanes without
// branches. The tree is about a fourteenth of the bits.
struct Cells {
  std::vector<std::uint64_t> bits;
  std::vector<std::uint32_t> lanes;  // the levels' nodes, the words' parents first
  // Level l's lane for word w is lanes[level_start[l] + (w >> 3l)]; the top
  // level has one node.
  std::array<std::size_t, 24> level_start;
  int levels;
  std::size_t size;
};

// All cells empty, or all `size` of them held. Counts are 32-bit.
inline void make_cells(Cells& cells, std::size_t size, bool held) {
  assert(size <= UINT32_MAX);
  const std::size_t words = size / 64 + 1;
  std::size_t total = 0;
  cells.size = size;
  cells.levels = 0;
  for (std::size_t items = words; cells.levels == 0 || items > 1; items = (items + 7) / 8) {
    cells.level_start[cells.levels++] = total;
    total += (items + 7) / 8 * 8;
  }
  cells.bits.assign(words, 0);
  cells.lanes.assign(total, 0);
  if (!held) return;
  for (std::size_t w = 0; w < words; ++w) {
    const std::size_t in_word = std::min<std::size_t>(64, size - 64 * w);
    cells.bits[w] = in_word == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
  }
  // Item i of level l covers the cells from 64 * 8^l * i, as many as there are.
  for (int l = 0; l < cells.levels; ++l) {
    const std::uint64_t span = std::uint64_t{64} << (3 * l);
    const std::size_t lanes = (l + 1 < cells.levels ? cells.level_start[l + 1] : total) - cells.level_start[l];
    std::uint64_t before = 0;
    for (std::size_t item = 0; item < lanes; ++item) {
      if (item % 8 == 0) before = 0;
      cells.lanes[cells.level_start[l] + item] = static_cast<std::uint32_t>(before);
      const std::uint64_t from = span * item;
      before += from < size ? std::min<std::uint64_t>(span, size - from) : 0;
    }
  }
}

// ones_after[c][i]: 1 for the lanes i after lane c of a node, else 0. A node
// is updated by adding or taking off one row, lane by lane: eight lanes the
// same way, which g++ and clang++ both make into a few vector operations.
// (Written as `node[i] += i > child`, clang built the comparison's eight
// results into a vector one by one, and a quarter of swapsweep's time on its
// ties went there.)
inline constexpr auto ones_after = [] {
  std::array<std::array<std::uint32_t, 8>, 8> rows{};
  for (std::size_t c = 0; c < 8; ++c)
    for (std::size_t i = c + 1; i < 8; ++i) rows[c][i] = 1;
  return rows;
}();

// The row is copied out first: a node is not known to be apart from the
// table, and a loop over the two might have to be taken lane by lane.
inline void add_after(std::uint32_t* node, std::uint32_t child) {
  const std::array<std::uint32_t, 8> row = ones_after[child];
  for (std::uint32_t i = 0; i < 8; ++i) node[i] += row[i];
}
inline void take_after(std::uint32_t* node, std::uint32_t child) {
  const std::array<std::uint32_t, 8> row = ones_after[child];
  for (std::uint32_t i = 0; i < 8; ++i) node[i] -= row[i];
}

// Whether `cell`, one of the set's, is held.
inline bool is_held(const Cells& cells, std::uint32_t cell) {
  assert(cell < cells.size);
  return (cells.bits[cell / 64] >> (cell % 64)) & 1;
}

// Holds `cell`, which is not held yet.
inline void hold(Cells& cells, std::uint32_t cell) {
  assert(!is_held(cells, cell));
  const std::size_t word = cell / 64;
  cells.bits[word] |= std::uint64_t{1} << (cell % 64);
  for (int l = 0; l < cells.levels; ++l) {
    const std::size_t lane = cells.level_start[l] + (word >> (3 * l));
    std::uint32_t* node = cells.lanes.data() + (lane & ~std::size_t{7});
    const std::uint32_t child = lane & 7;
    add_after(node, child);
  }
}

// Finds the rank-th held cell (from 0), of which there must be one, and frees
// it. The descent picks in each node the last child whose earlier siblings
// hold at most `rank` cells, and takes one off the lanes after it.
inline std::uint32_t take(Cells& cells, std::uint32_t rank) {
  std::size_t item = 0;  // the item of the level below the current node
  for (int l = cells.levels; l-- > 0;) {
    std::uint32_t* node = cells.lanes.data() + cells.level_start[l] + 8 * item;
    std::uint32_t child = 0;
    for (std::uint32_t i = 1; i < 8; ++i) child += node[i] <= rank;
    rank -= node[child];
    take_after(node, child);
    item = 8 * item + child;
  }
  assert(item < cells.bits.size());  // select_bit checks that the word has the cell
  const std::uint32_t place = select_bit(cells.bits[item], rank);
  cells.bits[item] &= ~(std::uint64_t{1} << place);
  return static_cast<std::uint32_t>(64 * item + place);
}

// Holds `cell`, which is not held yet, and returns how many held cells come
// before it: the count and the update walk the same nodes, so doing both at
// once saves a descent. Inlined into its caller's loop, as g++ does of its
// own accord and clang++ did not (3 % of swapsweep's time on its ties).
PLATFORM_ALWAYS_INLINE std::uint32_t hold_counting(Cells& cells, std::uint32_t cell) {
  assert(!is_held(cells, cell));
  const std::size_t word = cell / 64;
  const std::uint64_t mask = std::uint64_t{1} << (cell % 64);
  std::uint32_t sum = ones(cells.bits[word] & (mask - 1));
  cells.bits[word] |= mask;
  for (int l = 0; l < cells.levels; ++l) {
    const std::size_t lane = cells.level_start[l] + (word >> (3 * l));
    std::uint32_t* node = cells.lanes.data() + (lane & ~std::size_t{7});
    const std::uint32_t child = lane & 7;
    sum += node[child];
    add_after(node, child);
  }
  return sum;
}

}  // namespace swapsweep
