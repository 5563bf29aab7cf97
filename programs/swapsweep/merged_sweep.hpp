// SPDX-License-Identifier: 0BSD
// swapsweep's sweep where the exchange order cannot matter: when no position
// holds both a start and an end, records of one position are all starts (the
// total reaches its top at the last of them, in any order) or all ends (the
// total only falls). The starts and the ends are then sorted apart by the
// radix sort (radix.hpp) and merged, which is much cheaper than the exchange
// order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "radix.hpp"
#include "view.hpp"
#include "word_bits.hpp"

namespace swapsweep {

// The sweep over the starts and the ends, each sorted apart as `Key`s: their
// distances from `low`, the smallest position, all below 2^bits.
template <typename Key, typename Position>
std::int64_t sweep_sorted_apart(View<Position> position, Position low, int bits) {
  const std::size_t pairs = position.size() / 2;
  const auto key = [low](Position p) {
    return static_cast<Key>(static_cast<std::uint64_t>(p) - static_cast<std::uint64_t>(low));
  };
  std::vector<Key> start(pairs), end(pairs), spare(pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    start[i] = key(position[2 * i]);
    end[i] = key(position[2 * i + 1]);
  }
  radix::Counts counts;
  const auto same = [](Key k) { return k; };
  const auto as_key = [](Key k) { return std::uint64_t{k}; };
  if (radix::sort(start.data(), spare.data(), start.data(), pairs, bits, same, as_key, counts) != start.data())
    start.swap(spare);
  if (radix::sort(end.data(), spare.data(), end.data(), pairs, bits, same, as_key, counts) != end.data())
    end.swap(spare);
  std::int64_t total = 0, best = 0;
  std::size_t i = 0, j = 0;
  while (i < pairs) {
    if (j == pairs || start[i] < end[j]) {
      ++i;
      if (++total >= best) best = total;
    } else if (start[i] == end[j]) {
      return -1;
    } else {
      --total;
      ++j;
    }
  }
  return best;  // the ends left only lower the total
}

// The largest running total over the records (record 2i a start, 2i+1 an
// end), or -1 when a start and an end share a position (the exchange order
// decides then) or the positions are more than 33 bits apart. Keys
// are 32-bit where the spread allows: half the memory to fill and sort.
template <typename Position>
std::int64_t merged_sweep(View<Position> position) {
  if (position.size() < 2) return 0;
  Position low = position[0], high = position[0];
  for (const Position p : position) {
    low = p < low ? p : low;
    high = p > high ? p : high;
  }
  const std::uint64_t spread = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (spread >> 33 != 0) return -1;  // too far apart
  const int bits = platform::bit_width(spread);
  return bits <= 32 ? sweep_sorted_apart<std::uint32_t>(position, low, bits)
                    : sweep_sorted_apart<std::uint64_t>(position, low, bits);
}

}  // namespace swapsweep
