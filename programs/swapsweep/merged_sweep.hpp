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
template <typename Key>
bool radix_sort(std::vector<Key>& key, std::vector<Key>& spare) {
  if (key.size() < 2) return true;
  Key low = key[0], high = key[0];
  for (const Key k : key) {
    low = k < low ? k : low;
    high = k > high ? k : high;
  }
  constexpr int bits = 11, most_digits = 3;
  constexpr std::size_t buckets = std::size_t{1} << bits;
  const std::uint64_t widest = high - low;
  int digits = 0;
  while (digits <= most_digits && (widest >> (digits * bits)) != 0) ++digits;
  if (digits > most_digits) return false;
  std::vector<std::uint32_t> start(static_cast<std::size_t>(digits) * buckets);
  const auto digit = [low](Key k, int d) { return static_cast<std::size_t>((k - low) >> (d * bits)) & (buckets - 1); };
  for (const Key k : key)
    for (int d = 0; d < digits; ++d) ++start[d * buckets + digit(k, d)];
  spare.resize(key.size());
  for (int d = 0; d < digits; ++d) {
    std::uint32_t* const first = start.data() + d * buckets;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      const std::uint32_t count = first[b];
      first[b] = sum;
      sum += count;
    }
    for (const Key k : key) spare[first[digit(k, d)]++] = k;
    key.swap(spare);
  }
  return true;
}

// The sweep over the starts and the ends, each sorted apart as `Key`s: their
// distances from `low`, the smallest position.
template <typename Key, typename Position>
std::int64_t sweep_sorted_apart(std::span<const Position> position, Position low) {
  const std::size_t pairs = position.size() / 2;
  const auto key = [low](Position p) {
    return static_cast<Key>(static_cast<std::uint64_t>(p) - static_cast<std::uint64_t>(low));
  };
  std::vector<Key> start(pairs), end(pairs), spare;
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

// The largest running total over the records (record 2i a start, 2i+1 an
// end), or -1 when a start and an end share a position (the exchange order
// decides then) or the positions are too far apart for the radix sort. Keys
// are 32-bit where the spread allows: half the memory to fill and sort.
template <typename Position>
std::int64_t merged_sweep(std::span<const Position> position) {
  if (position.size() < 2) return 0;
  Position low = position[0], high = position[0];
  for (const Position p : position) {
    low = p < low ? p : low;
    high = p > high ? p : high;
  }
  const std::uint64_t spread = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (spread >> 33 != 0) return -1;  // too far apart
  return spread >> 32 == 0 ? sweep_sorted_apart<std::uint32_t>(position, low)
                           : sweep_sorted_apart<std::uint64_t>(position, low);
}

}  // namespace swapsweep
