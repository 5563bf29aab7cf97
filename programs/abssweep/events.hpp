// SPDX-License-Identifier: 0BSD
// abssweep's events and their sweep. Each interval gives two events, its
// start and its end, at coordinate + MAX. The events are kept as unsigned
// keys, twice the coordinate + MAX plus 1 for a start: sorting the keys
// orders the events by coordinate and, at one coordinate, puts the ends
// before the starts. Taken in that order, the running count of open
// intervals peaks at the same values as when all the events of one
// coordinate are applied together (it only falls, then only rises, inside
// such a group), so the sweep needs no grouping, and touching intervals and
// intervals of radius 0 never count.
//
// The keys are sorted by counting, with no comparison: keys that differ in
// at most 16 low bits are counted per key and swept from the counts; wider
// ones are radix-sorted (radix.hpp) relative to the smallest, in 32 bits when
// they fit: half the memory to move.
#pragma once

#include <cstddef>
#include <cstdint>

#include "radix.hpp"
#include "word_bits.hpp"

namespace abssweep {

constexpr long long N = 100005;          // capacity in intervals
constexpr long long MAX = 5000000000LL;  // added to every coordinate: valid starts become positive

// The keys of one interval from its start and end + MAX, both in 1..2^63-1
// (the end not below the start).
inline std::uint64_t start_key(long long start) { return 2 * static_cast<std::uint64_t>(start) + 1; }
inline std::uint64_t end_key(long long end) { return 2 * static_cast<std::uint64_t>(end); }

// The keys to sweep, with their smallest and largest value.
struct Keys {
  std::uint64_t* key;
  std::size_t size;
  std::uint64_t low, high;
};

namespace detail {

constexpr int count_bits = 16;  // spreads below 2^16 are counted per key

// Counts of each key, and of each digit value for the radix sort.
inline std::uint32_t counts[std::size_t{1} << count_bits];
inline radix::Counts digit_counts;

// The largest running count, the keys taken in ascending order.
template <class Key>
long long sweep(const Key* key, std::size_t size) {
  long long open = 0, best = 0;
  for (std::size_t i = 0; i < size; i++) {
    open += static_cast<long long>(key[i] & 1) * 2 - 1;
    if (open > best) best = open;
  }
  return best;
}

// The sweep over keys below 2^bits (relative to an even base, so that a key
// keeps its parity): counted per key, then taken in ascending order.
inline long long sweep_counted(const std::uint64_t* key, std::size_t size, std::uint64_t base, int bits) {
  const std::size_t values = std::size_t{1} << bits;
  for (std::size_t v = 0; v < values; v++) counts[v] = 0;
  for (std::size_t i = 0; i < size; i++) counts[key[i] - base]++;
  long long open = 0, best = 0;
  for (std::size_t v = 0; v < values; v += 2) {
    open -= counts[v];  // ends first
    open += counts[v + 1];
    if (open > best) best = open;
  }
  return best;
}

// The sweep over the keys radix-sorted as `Key`s relative to `base`, the
// first pass from `raw` (which may be `second`).
template <class Key>
long long sweep_sorted(const std::uint64_t* raw, std::uint64_t base, Key* first, Key* second, std::size_t size,
                       int bits) {
  const auto relative = [base](std::uint64_t k) { return static_cast<Key>(k - base); };
  const auto key = [](Key k) { return std::uint64_t{k}; };
  return sweep(radix::sort(raw, first, second, size, bits, relative, key, digit_counts), size);
}

}  // namespace detail

// The largest number of intervals open at one coordinate, from their keys.
// The keys are overwritten; `spare` has room for as many, and `narrow` and
// `narrow_spare` for as many 32-bit keys, used when the keys' spread fits.
inline long long best_overlap(const Keys& keys, std::uint64_t* spare, std::uint32_t* narrow,
                              std::uint32_t* narrow_spare) {
  if (keys.size == 0) return 0;
  const std::uint64_t base = keys.low & ~std::uint64_t{1};
  const int bits = platform::bit_width(keys.high - base);
  if (bits <= detail::count_bits) return detail::sweep_counted(keys.key, keys.size, base, bits < 1 ? 1 : bits);
  if (bits <= 32) return detail::sweep_sorted(keys.key, base, narrow, narrow_spare, keys.size, bits);
  return detail::sweep_sorted(keys.key, base, spare, keys.key, keys.size, bits);
}

}  // namespace abssweep
