// SPDX-License-Identifier: 0BSD
// The records' indices sorted by position, ties in input order, with the
// starts of the runs of equal positions marked.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "radix.hpp"
#include "run_starts.hpp"
#include "view.hpp"
#include "word_bits.hpp"

namespace swapsweep {

// How far the sort splits by index before it sorts in cache. A range of at
// most `cached_most` records is gathered into (key, index) records, which
// two buffers of that many hold; the default keeps both within a core's
// second level cache. Tests make it small to reach the splits by index.
struct SortLimits {
  std::size_t cached_most = std::size_t{1} << 14;
};

namespace position_sort {

// A record gathered for the sort in cache: its distance from the smallest
// position, and its index. 32-bit positions have 32-bit distances.
template <typename Key>
struct Keyed {
  Key key;
  std::uint32_t index;
};

// Parts of at most this many records are finished by counting each one's
// place among them.
constexpr std::size_t ranked_most = 16;

// A digit splits a range of `size` records by the top bits of its spread
// `widest` (nonzero): into about a bucket per four records, at most 2^11
// buckets. Taking the top bits of the spread puts the smallest key in the
// first bucket and the largest in the last, so every split makes progress.
struct Digit {
  int shift, bits;
  Digit(std::uint64_t widest, std::size_t size) {
    assert(widest != 0 && size >= 2);
    const int spread_bits = platform::bit_width(widest);
    bits = std::min(spread_bits, std::clamp(static_cast<int>(platform::bit_width(size)) - 2, 1, 11));
    shift = spread_bits - bits;
  }
  std::size_t buckets() const { return std::size_t{1} << bits; }
  // The bucket of a key, given the range's smallest.
  std::size_t of(std::uint64_t key, std::uint64_t low) const { return static_cast<std::size_t>((key - low) >> shift); }
};

template <typename Position>
class Sorter {
  using Key = std::conditional_t<sizeof(Position) <= 4, std::uint32_t, std::uint64_t>;
  using Record = Keyed<Key>;

 public:
  Sorter(View<Position> position, Position smallest, std::vector<std::uint32_t>& order, RunStarts& starts,
         SortLimits limits)
      : position_(position),
        smallest_(static_cast<std::uint64_t>(smallest)),
        order_(order),
        starts_(starts),
        cached_most_(std::max<std::size_t>(limits.cached_most, 2)) {}

  // The whole sort: the records in input order split by the top digit of the
  // spread, reading the positions in order, then each bucket on its own.
  void sort(std::uint64_t widest) {
    const auto in_input_order = [](std::size_t j) { return static_cast<std::uint32_t>(j); };
    if (position_.size() <= cached_most_) {
      gather(position_.size(), in_input_order);
      sort_gathered(position_.size(), 0);
    } else {
      split(0, static_cast<std::uint32_t>(position_.size()), in_input_order, 0, widest, false);
    }
  }

 private:
  struct Part {
    std::uint32_t from, size;
    bool second;  // the records are in the second buffer
  };

  Key distance(std::size_t i) const { return static_cast<Key>(static_cast<std::uint64_t>(position_[i]) - smallest_); }

  // Sorts order[first, first + size), which holds indices in input order
  // whose positions lie in one bucket of a split. A range that fits is
  // gathered and sorted in cache; a larger one (only where the positions
  // crowd together) is split again, reading the positions through the order.
  void sort_bucket(std::uint32_t first, std::uint32_t size) {
    const std::uint32_t* const at = order_.data() + first;
    const auto index = [at](std::size_t j) { return at[j]; };
    if (size <= cached_most_) {
      gather(size, index);
      sort_gathered(size, first);
      return;
    }
    Key low = distance(at[0]), high = low;
    for (std::size_t j = 0; j < size; ++j) {
      prefetch(index, j, size);
      const Key key = distance(at[j]);
      low = std::min(low, key);
      high = std::max(high, key);
    }
    if (low == high) {  // one position: input order is its order
      mark_start(starts_, first);
      return;
    }
    split(first, size, index, low, high - low, true);
  }

  // Splits the `size` indices index(j), in input order, whose distances lie
  // from `low` to low + widest, by the top digit of `widest` into
  // order[first, first + size), then sorts each bucket. Where the indices
  // are read from that range (`in_place`), the positions are read through
  // the order (and asked for ahead) and the split goes through the spare.
  template <typename Index>
  void split(std::uint32_t first, std::uint32_t size, Index index, Key low, std::uint64_t widest, bool in_place) {
    const Digit digit(widest, size);
    std::vector<std::uint32_t> counts(digit.buckets() + 1);
    for (std::size_t j = 0; j < size; ++j) {
      if (in_place) prefetch(index, j, size);
      ++counts[digit.of(distance(index(j)), low)];
    }
    radix::places_from_counts(counts.data(), digit.buckets() + 1);
    if (in_place && spare_.size() < size) spare_.resize(size);
    std::uint32_t* const out = in_place ? spare_.data() : order_.data();
    for (std::size_t j = 0; j < size; ++j) {
      if (in_place) prefetch(index, j, size);
      out[counts[digit.of(distance(index(j)), low)]++] = index(j);
    }
    if (in_place) std::memcpy(order_.data() + first, spare_.data(), size * sizeof(std::uint32_t));
    // counts[b] is now the end of bucket b; a bucket of one is in its place.
    for (std::uint32_t b = 0, from = 0; b < digit.buckets(); from = counts[b++]) {
      if (counts[b] - from == 1) mark_start(starts_, first + from);
      if (counts[b] - from > 1) sort_bucket(first + from, counts[b] - from);
    }
  }

  // Positions read through the order are far apart; asking for each a few
  // reads ahead keeps several reads from memory going at once.
  template <typename Index>
  void prefetch(Index index, std::size_t j, std::size_t size) const {
    constexpr std::size_t ahead = 16;
    if (j + ahead < size) PLATFORM_PREFETCH(position_.data() + index(j + ahead));
  }

  // Fills the first buffer with the records of `size` indices, index(j) the
  // j-th of them (in input order, so the sort stays stable).
  template <typename Index>
  void gather(std::size_t size, Index index) {
    if (buffer_[0].size() < size) {
      const std::size_t room = std::min(position_.size(), cached_most_);
      for (std::vector<Record>& buffer : buffer_) buffer.resize(room);
    }
    Record* const out = buffer_[0].data();
    for (std::size_t j = 0; j < size; ++j) {
      prefetch(index, j, size);
      const std::uint32_t i = index(j);
      out[j] = {distance(i), i};
    }
  }

  // Sorts the `size` gathered records and writes their indices to the order
  // from `first` on, marking the run starts. Each split scatters a part from
  // one buffer into the same places of the other; small buckets are finished
  // at once, larger ones wait on a stack, so the buffers stay within cache.
  void sort_gathered(std::size_t size, std::uint32_t first) {
    parts_.push_back({0, static_cast<std::uint32_t>(size), false});
    while (!parts_.empty()) {
      const Part part = parts_.back();
      parts_.pop_back();
      Record* const in = buffer_[part.second].data() + part.from;
      if (part.size <= ranked_most) {
        finish(in, part.size, first + part.from);
        continue;
      }
      Key low = in[0].key, high = low;
      for (std::size_t j = 1; j < part.size; ++j) {
        low = std::min(low, in[j].key);
        high = std::max(high, in[j].key);
      }
      if (low == high) {
        emit_run(in, part.size, first + part.from);
        continue;
      }
      const Digit digit(high - low, part.size);
      counts_.assign(digit.buckets() + 1, 0);
      std::uint32_t* const counts = counts_.data();
      for (std::size_t j = 0; j < part.size; ++j) ++counts[digit.of(in[j].key, low)];
      radix::places_from_counts(counts, digit.buckets() + 1);
      Record* const out = buffer_[!part.second].data() + part.from;
      for (std::size_t j = 0; j < part.size; ++j) out[counts[digit.of(in[j].key, low)]++] = in[j];
      // counts[b] is now the end of bucket b.
      for (std::size_t b = 0, from = 0; b < digit.buckets(); from = counts[b++]) {
        const std::uint32_t in_bucket = static_cast<std::uint32_t>(counts[b] - from);
        if (in_bucket <= ranked_most) {
          finish(out + from, in_bucket, static_cast<std::uint32_t>(first + part.from + from));
        } else {
          parts_.push_back({static_cast<std::uint32_t>(part.from + from), in_bucket, !part.second});
        }
      }
    }
  }

  // Writes a few records to their places in the order from `first` on. A
  // record's place counts the smaller keys and the equal ones before it,
  // which keeps the sort stable, and the first of equal keys starts a run.
  // Counting has no branch that depends on the keys, where sorting by
  // insertion would mispredict about once a record.
  void finish(const Record* record, std::size_t size, std::uint32_t first) {
    for (std::size_t j = 0; j < size; ++j) {
      const Key key = record[j].key;
      std::uint32_t below = 0, equal_before = 0;
      for (std::size_t i = 0; i < size; ++i) below += record[i].key < key;
      for (std::size_t i = 0; i < j; ++i) equal_before += record[i].key == key;
      const std::uint32_t place = first + below + equal_before;
      order_[place] = record[j].index;
      if (equal_before == 0) mark_start(starts_, place);
    }
  }

  // Writes records of one position to the order from `first` on, as they
  // stand: one run, started by the first.
  void emit_run(const Record* record, std::size_t size, std::uint32_t first) {
    for (std::size_t j = 0; j < size; ++j) order_[first + j] = record[j].index;
    mark_start(starts_, first);
  }

  View<Position> position_;
  std::uint64_t smallest_;
  std::vector<std::uint32_t>& order_;
  RunStarts& starts_;
  std::size_t cached_most_;
  std::vector<std::uint32_t> spare_;  // a range split by index, before it goes back
  std::vector<Record> buffer_[2];
  std::vector<Part> parts_;  // parts of the gathered records still to split
  std::vector<std::uint32_t> counts_;
};

}  // namespace position_sort

// Sorts the record indices by position, ties in input order, and marks in
// `starts` where each run of equal positions begins. At most 2^32 - 1
// records. The sort works on each position's distance from the smallest.
// When the distances are few (fewer than the records, or one digit's worth)
// one counting pass with a bucket per distance does it, and the nonempty
// buckets are the runs. Otherwise a most significant digit first radix sort:
// one split of the indices by the top digit, reading the positions in input
// order, leaves buckets that each fit in cache (where positions crowd into
// one, it is split again through the order); each is gathered into records
// that carry their key, so that the rest of the sort never reads the
// positions again. The positions are read through the order once, where a
// least significant digit first sort of the indices would read them so in
// every pass after the first.
template <typename Position>
void sort_by_position(View<Position> position, std::vector<std::uint32_t>& order, RunStarts& starts,
                      SortLimits limits = {}) {
  const std::size_t count = position.size();
  assert(count <= UINT32_MAX);
  order.resize(count);
  clear_starts(starts, count);
  if (count == 0) return;
  const auto [smallest, largest] = std::minmax_element(position.begin(), position.end());
  const auto distance = [&, smallest = *smallest](std::uint32_t i) {
    return static_cast<std::uint64_t>(position[i]) - static_cast<std::uint64_t>(smallest);
  };
  const std::uint64_t widest = static_cast<std::uint64_t>(*largest) - static_cast<std::uint64_t>(*smallest);

  constexpr std::uint64_t counted_most = 2048;
  if (widest < std::max<std::uint64_t>(count, counted_most)) {
    std::vector<std::uint32_t> start(widest + 2);  // start[d]: the first place of distance d
    for (std::uint32_t i = 0; i < count; ++i) ++start[distance(i) + 1];
    for (std::size_t d = 0; d <= widest; ++d) {
      if (start[d + 1] > 0) mark_start(starts, start[d]);
      start[d + 1] += start[d];
    }
    for (std::uint32_t i = 0; i < count; ++i) order[start[distance(i)]++] = i;
    return;
  }
  position_sort::Sorter<Position>(position, *smallest, order, starts, limits).sort(widest);
}

}  // namespace swapsweep
