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
// ones are radix-sorted, least significant digit first, in as few digits of
// at most 11 bits as their spread needs, a digit that all keys share skipped.
// The keys are sorted relative to the smallest, in 32 bits when they fit:
// half the memory to move.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace abssweep {

constexpr long long N = 100005;           // capacity in intervals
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
constexpr int digit_bits = 11;  // wider spreads are sorted in digits of at most this width
constexpr int most_digits = (64 + digit_bits - 1) / digit_bits;

// Counts of each key, or of each digit value in each digit's position.
inline std::uint32_t counts[std::size_t{1} << count_bits];
inline std::uint32_t digit_counts[most_digits][std::size_t{1} << digit_bits];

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

// Counts the values of each of `digits` digits of `width` bits in the keys
// relative to `base`.
template <int digits>
void count_digits(const std::uint64_t* key, std::size_t size, std::uint64_t base, int width) {
  const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
  const std::size_t values = std::size_t{1} << width;
  for (int d = 0; d < digits; d++)
    for (std::size_t v = 0; v < values; v++) digit_counts[d][v] = 0;
  for (std::size_t i = 0; i < size; i++) {
    const std::uint64_t k = key[i] - base;
    for (int d = 0; d < digits; d++) digit_counts[d][(k >> (d * width)) & mask]++;
  }
}

// The same with the number of digits chosen at run time.
inline void count_digits(const std::uint64_t* key, std::size_t size, std::uint64_t base, int digits, int width) {
  switch (digits) {
    case 2: return count_digits<2>(key, size, base, width);
    case 3: return count_digits<3>(key, size, base, width);
    case 4: return count_digits<4>(key, size, base, width);
    case 5: return count_digits<5>(key, size, base, width);
    default: return count_digits<6>(key, size, base, width);
  }
}

// Moves each key - base to its digit's place.
template <class From, class To>
void scatter(const From* from, To* to, std::size_t size, std::uint64_t base, int shift, std::uint64_t mask,
             std::uint32_t* place) {
  for (std::size_t i = 0; i < size; i++) {
    const std::uint64_t k = from[i] - base;
    to[place[(k >> shift) & mask]++] = static_cast<To>(k);
  }
}

// Sorts the keys ascending relative to `base` by `digits` digits of `width`
// bits, counted beforehand. The first pass takes them from `raw` (which may
// be `second`), later passes go back and forth between `first` and `second`.
// Returns where the sorted keys are. The last digit is never skipped: it is
// 0 in the smallest key and not in the largest.
template <class Key>
Key* radix_sort(const std::uint64_t* raw, std::uint64_t base, Key* first, Key* second, std::size_t size, int digits,
                int width) {
  const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
  const std::size_t values = std::size_t{1} << width;
  Key* from = nullptr;  // none yet: the raw keys
  Key* to = first;
  for (int d = 0; d < digits; d++) {
    std::uint32_t* place = digit_counts[d];
    const int shift = d * width;
    if (place[((raw[0] - base) >> shift) & mask] == size) continue;  // all keys share this digit
    std::uint32_t sum = 0;
    for (std::size_t v = 0; v < values; v++) {
      const std::uint32_t here = place[v];
      place[v] = sum;
      sum += here;
    }
    if (from == nullptr) {
      scatter(raw, to, size, base, shift, mask, place);
    } else {
      scatter(from, to, size, 0, shift, mask, place);
    }
    from = to;
    to = to == first ? second : first;
  }
  return from;
}

}  // namespace detail

// The largest number of intervals open at one coordinate, from their keys.
// The keys are overwritten; `spare` has room for as many, and `narrow` and
// `narrow_spare` for as many 32-bit keys, used when the keys' spread fits.
inline long long best_overlap(const Keys& keys, std::uint64_t* spare, std::uint32_t* narrow,
                              std::uint32_t* narrow_spare) {
  if (keys.size == 0) return 0;
  const std::uint64_t base = keys.low & ~std::uint64_t{1};
  const int bits = std::bit_width(keys.high - base);
  if (bits <= detail::count_bits) return detail::sweep_counted(keys.key, keys.size, base, bits < 1 ? 1 : bits);
  const int digits = (bits + detail::digit_bits - 1) / detail::digit_bits;
  const int width = (bits + digits - 1) / digits;
  detail::count_digits(keys.key, keys.size, base, digits, width);
  if (bits <= 32)
    return detail::sweep(detail::radix_sort(keys.key, base, narrow, narrow_spare, keys.size, digits, width), keys.size);
  return detail::sweep(detail::radix_sort(keys.key, base, spare, keys.key, keys.size, digits, width), keys.size);
}

}  // namespace abssweep
