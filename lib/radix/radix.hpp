// SPDX-License-Identifier: 0BSD
// A least significant digit first radix sort of unsigned keys, with the key
// of an item given by the caller. The keys are below 2^bits; they are sorted
// in as few digits of at most 11 bits as that needs, all of one width, and a
// digit that every key shares costs no pass. Every digit's counts come from
// one pass over the input before the first move. Nothing is allocated: the
// caller gives the counts and both buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace radix {

constexpr int digit_bits = 11;
constexpr int most_digits = (64 + digit_bits - 1) / digit_bits;
constexpr std::size_t buckets = std::size_t{1} << digit_bits;

// The counts of each digit value in each digit's position.
struct Counts {
  std::uint32_t of[most_digits][buckets];
};

// counts[b] := the first place of bucket b, b < size, and the total returned.
inline std::uint32_t places_from_counts(std::uint32_t* counts, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t b = 0; b < size; ++b) sum += std::exchange(counts[b], sum);
  return sum;
}

// How keys below 2^bits are cut into digits.
struct Digits {
  int count, width;
  explicit Digits(int bits)
      : count(bits <= 0 ? 0 : (bits + digit_bits - 1) / digit_bits),
        width(count == 0 ? 1 : (bits + count - 1) / count) {}
  std::uint64_t mask() const { return (std::uint64_t{1} << width) - 1; }
  std::size_t values() const { return std::size_t{1} << width; }
};

namespace detail {

// Counts the values of the first `count` digits (fixed, so that the inner
// loop unrolls) of every item's key.
template <int count, class Item, class Key>
void count_digits(const Item* item, std::size_t size, Key key, Digits digits, Counts& counts) {
  for (int d = 0; d < count; ++d)
    for (std::size_t v = 0; v < digits.values(); ++v) counts.of[d][v] = 0;
  const std::uint64_t mask = digits.mask();
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t k = key(item[i]);
    for (int d = 0; d < count; ++d) ++counts.of[d][(k >> (d * digits.width)) & mask];
  }
}

template <class Item, class Key>
void count_digits(const Item* item, std::size_t size, Key key, Digits digits, Counts& counts) {
  switch (digits.count) {
    case 0: return;
    case 1: return count_digits<1>(item, size, key, digits, counts);
    case 2: return count_digits<2>(item, size, key, digits, counts);
    case 3: return count_digits<3>(item, size, key, digits, counts);
    case 4: return count_digits<4>(item, size, key, digits, counts);
    case 5: return count_digits<5>(item, size, key, digits, counts);
    default: return count_digits<most_digits>(item, size, key, digits, counts);
  }
}

// Moves each item, made into a `To` by `make`, to its digit's place.
template <class From, class To, class Make, class Key>
void scatter(const From* from, To* to, std::size_t size, Make make, Key key, int shift, std::uint64_t mask,
             std::uint32_t* place) {
  for (std::size_t i = 0; i < size; ++i) {
    const To item = make(from[i]);
    to[place[(key(item) >> shift) & mask]++] = item;
  }
}

}  // namespace detail

// Sorts `size` items by key, stably, and returns where they are: `first` or
// `second`. The input is taken from `input` (which may be `second`, not
// `first`), each item made into a `To` by `make` as the first pass moves it;
// `key(to)` is its key, below 2^bits. Later passes go back and forth between
// the two buffers, each with room for `size` items.
template <class From, class To, class Make, class Key>
To* sort(const From* input, To* first, To* second, std::size_t size, int bits, Make make, Key key, Counts& counts) {
  const Digits digits(bits);
  const auto key_of_input = [&](const From& item) { return key(make(item)); };
  detail::count_digits(input, size, key_of_input, digits, counts);
  const auto same = [](const To& item) { return item; };
  To* from = nullptr;  // none yet: the input
  To* to = first;
  for (int d = 0; d < digits.count; ++d) {
    std::uint32_t* const place = counts.of[d];
    const int shift = d * digits.width;
    if (size == 0 || place[(key_of_input(input[0]) >> shift) & digits.mask()] == size) continue;  // shared by all
    places_from_counts(place, digits.values());
    if (from == nullptr) {
      detail::scatter(input, to, size, make, key, shift, digits.mask(), place);
    } else {
      detail::scatter(from, to, size, same, key, shift, digits.mask(), place);
    }
    from = to;
    to = to == first ? second : first;
  }
  if (from != nullptr) return from;
  for (std::size_t i = 0; i < size; ++i) first[i] = make(input[i]);  // every digit shared: one key
  return first;
}

}  // namespace radix
