// swapsweep's sweep where the exchange order cannot matter: when no position
// holds both a start and an end, records of one position are all starts (the
// total reaches its top at the last of them, in any order) or all ends (the
// total only falls). The starts and the ends are then sorted apart by a
// radix sort and merged, which is much cheaper than the exchange order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace swapsweep {

// Sorts keys ascending by 11-bit digits of their distance from the smallest,
// least significant first, when that distance needs at most three digits.
// False, with the keys unsorted, when it needs more.
inline bool radix_sort(std::vector<std::uint64_t>& key, std::vector<std::uint64_t>& spare) {
  if (key.size() < 2) return true;
  std::uint64_t low = key[0], high = key[0];
  for (const std::uint64_t k : key) {
    low = k < low ? k : low;
    high = k > high ? k : high;
  }
  constexpr int bits = 11, most_digits = 3;
  constexpr std::size_t buckets = std::size_t{1} << bits;
  int digits = 0;
  while (digits <= most_digits && ((high - low) >> (digits * bits)) != 0) ++digits;
  if (digits > most_digits) return false;
  std::vector<std::uint32_t> start(static_cast<std::size_t>(digits) * buckets);
  for (const std::uint64_t k : key)
    for (int d = 0; d < digits; ++d) ++start[d * buckets + (((k - low) >> (d * bits)) & (buckets - 1))];
  spare.resize(key.size());
  for (int d = 0; d < digits; ++d) {
    std::uint32_t* const first = start.data() + d * buckets;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      const std::uint32_t count = first[b];
      first[b] = sum;
      sum += count;
    }
    for (const std::uint64_t k : key) spare[first[((k - low) >> (d * bits)) & (buckets - 1)]++] = k;
    key.swap(spare);
  }
  return true;
}

// The largest running total over the records (record 2i a start, 2i+1 an
// end), or -1 when a start and an end share a position (the exchange order
// decides then) or the positions are too far apart for the radix sort.
template <typename Position>
std::int64_t merged_sweep(std::span<const Position> position) {
  const std::size_t pairs = position.size() / 2;
  if (pairs == 0) return 0;
  Position low = position[0], high = position[0];
  for (const Position p : position) {
    low = p < low ? p : low;
    high = p > high ? p : high;
  }
  if ((static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low)) >> 33 != 0) return -1;  // too far apart
  // Positions as unsigned keys of the same order.
  const auto key = [](Position p) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(p)) ^ (std::uint64_t{1} << 63); };
  std::vector<std::uint64_t> start(pairs), end(pairs), spare;
  for (std::size_t i = 0; i < pairs; ++i) {
    start[i] = key(position[2 * i]);
    end[i] = key(position[2 * i + 1]);
  }
  if (!radix_sort(start, spare) || !radix_sort(end, spare)) return -1;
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

}  // namespace swapsweep
