// The order in which the quadratic exchange sort of swapsweep leaves its
// event records, computed in O(N log N).
//
// The exchange sort runs passes i = 0, 1, ...: pass i carries the record at i
// rightwards, drops it wherever a strictly smaller position turns up and
// carries the smaller record on, and lands the carried record at i. Records of
// equal position are never exchanged with each other, so their final order is
// all that needs working out. Two facts make that cheap:
//
//  1. The records of position k end in the same relative order as when the
//     sort runs on S_k alone: the records of position at most k, in input
//     order. Larger records never change which of the others a pass moves.
//  2. Within S_k, call the records of position k the group and the rest the
//     low records; there are c low records. A pass before slot c moves a group
//     record only when it stands at the pass's own slot, and then to the first
//     low record after it; a displaced group record waits in a low slot until
//     that slot's pass moves it on again. So the group's order comes out of one
//     scan over the slots t of S_k with a first-in-first-out queue: at a group
//     slot, push its record while t < c, else emit it; at a low slot, if the
//     queue is not empty, take its front and push it back while t < c, else
//     emit it.
//
// The scan visits only the group's slots; a run of r low slots before c turns
// the queue by r. The queue is kept as a cyclic arrangement with a head: a
// turn moves only the head, and a push goes in just before the head. Each push
// records where it went, and the arrangement is rebuilt at the end by placing
// the pushes from last to first, each into its still free cell.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace swapsweep {

// An event: its position and its weight (+1 for a start, -1 for an end).
struct Record {
  std::int64_t position;
  std::int64_t weight;
};

// Fenwick tree over cells 0..size-1; tree[0] is unused.
using Fenwick = std::vector<std::uint32_t>;

inline void fenwick_add(Fenwick& tree, std::size_t cell, std::uint32_t delta) {
  for (std::size_t i = cell + 1; i < tree.size(); i += i & (~i + 1)) tree[i] += delta;
}

// Sum over cells 0..cell-1.
inline std::uint32_t fenwick_prefix(const Fenwick& tree, std::size_t cell) {
  std::uint32_t sum = 0;
  for (std::size_t i = cell; i > 0; i &= i - 1) sum += tree[i];
  return sum;
}

// Cells 0..ones-1 holding 1 and the rest up to a power of two holding 0, so
// that fenwick_take needs no bounds test. Built in linear time.
inline void fenwick_fill_ones(Fenwick& tree, std::size_t ones) {
  std::size_t size = 1;
  while (size < ones) size *= 2;
  tree.resize(size + 1);
  for (std::size_t i = 1; i <= size; ++i)
    tree[i] = static_cast<std::uint32_t>(std::min(i, ones) - std::min(i - (i & (~i + 1)), ones));
}

// Finds the cell holding the rank-th 1 (counting from 0) in a tree filled by
// fenwick_fill_ones, and clears it; there must be one. The descent passes
// through exactly the nodes that cover that cell where it does not move on,
// so those are the nodes to decrement. Branch-free: the steps are data.
inline std::size_t fenwick_take(Fenwick& tree, std::uint32_t rank) {
  std::size_t at = 0;  // the cells before `at` hold at most `rank` ones
  for (std::size_t step = tree.size() - 1; step > 0; step /= 2) {
    const std::uint32_t ones = tree[at + step];
    const std::uint32_t beyond = ones <= rank;  // 0 or 1; masks, not branches
    tree[at + step] = ones - (1 - beyond);
    at += step & (0 - std::size_t{beyond});
    rank -= ones & (0 - beyond);
  }
  return at;
}

// The number of 1 bits, without relying on a population count instruction
// (std::popcount becomes a library call when the target may lack one).
inline std::uint32_t ones(std::uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555;
  w = (w & 0x3333333333333333) + ((w >> 2) & 0x3333333333333333);
  w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<std::uint32_t>((w * 0x0101010101010101) >> 56);
}

// The input indices of the records taken so far: one bit per record, and a
// Fenwick tree counting the bits word by word. Small enough to stay in cache.
struct Seen {
  std::vector<std::uint64_t> bits;
  Fenwick words;
};

inline void make_seen(Seen& seen, std::size_t count) {
  seen.bits.assign(count / 64 + 1, 0);
  seen.words.assign(count / 64 + 2, 0);
}

inline void mark_seen(Seen& seen, std::uint32_t index) {
  seen.bits[index / 64] |= std::uint64_t{1} << (index % 64);
  fenwick_add(seen.words, index / 64, 1);
}

// How many records taken so far come before `index` in input order.
inline std::uint32_t seen_before(const Seen& seen, std::uint32_t index) {
  const std::uint64_t below = (std::uint64_t{1} << (index % 64)) - 1;
  return fenwick_prefix(seen.words, index / 64) + ones(seen.bits[index / 64] & below);
}

// Scratch space for the groups, grown to the largest group met so far.
struct GroupWork {
  std::vector<std::uint32_t> placed;  // where each push went in the arrangement
  std::vector<std::uint32_t> queue;   // the rebuilt arrangement
  Fenwick free;                       // free cells while rebuilding
};

inline void make_room(GroupWork& work, std::size_t m) {
  if (work.placed.size() >= m) return;
  // Dropped before regrowing: their contents are not needed any more.
  for (auto* scratch : {&work.placed, &work.queue}) {
    std::vector<std::uint32_t>().swap(*scratch);
    scratch->resize(m);
  }
}

// Orders one group: order[first, first+m) holds its record indices in input
// order on entry and in final order on return. `c` is the number of records
// of smaller position; `seen` holds the records of S_k.
inline void order_group(std::span<std::uint32_t> order, std::size_t first, std::uint32_t m, std::uint32_t c,
                        const Seen& seen, GroupWork& work) {
  make_room(work, m);
  const auto slot = [&](std::uint32_t member) { return seen_before(seen, order[first + member]); };

  // Slots before c: members join the queue (its length is `pushed`), and low
  // slots turn it. Slots and counts fit 32 bits, whose division is cheaper.
  const auto turn = [](std::uint32_t head, std::uint32_t by, std::uint32_t length) {
    const std::uint64_t turned = std::uint64_t{head} + by % length;
    return static_cast<std::uint32_t>(turned >= length ? turned - length : turned);
  };
  std::uint32_t head = 0, next = 0;  // next: the first slot not yet scanned
  std::uint32_t pushed = 0;
  for (std::uint32_t t; pushed < m && (t = slot(pushed)) < c; ++pushed) {
    if (pushed > 0) head = turn(head, t - next, pushed);
    work.placed[pushed] = head;  // just before the head: the back of the queue
    if (pushed > 0) ++head;      // the front moved up one cell
    next = t + 1;
  }
  if (pushed > 0) head = turn(head, c - next, pushed);

  // Rebuild the arrangement: the last push keeps the cell it took; each
  // earlier push's cell is counted among the cells the later ones left.
  if (pushed > 0) {
    fenwick_fill_ones(work.free, pushed);
    for (std::uint32_t i = pushed; i-- > 0;) work.queue[fenwick_take(work.free, work.placed[i])] = order[first + i];
  }

  // Slots c.. are final: a member's own slot keeps it, a low slot takes the
  // queue's front. Writing in place is safe: member j sits at a slot at most
  // c + j, so it is read before its cell is written.
  const std::uint64_t end = std::uint64_t{c} + m;
  std::uint32_t member = pushed, front = head;
  std::uint64_t member_slot = member < m ? slot(member) : end;
  std::size_t out = first;
  for (std::uint64_t t = c; t < end; ++t) {
    if (t == member_slot) {
      order[out++] = order[first + member++];
      member_slot = member < m ? slot(member) : end;
    } else {
      order[out++] = work.queue[front];
      front = front + 1 == pushed ? 0 : front + 1;
    }
  }
}

// Bit i of a bit set.
inline bool bit(const std::vector<std::uint64_t>& bits, std::size_t i) { return (bits[i / 64] >> (i % 64)) & 1; }

// Sorts the record indices by position, ties in input order, and marks in
// `starts` where each run of equal positions begins. A least significant
// digit first radix sort of each position's distance from the smallest, with
// only as many digits as the largest distance needs. Every digit's counts
// come from one sequential pass over the records; the passes then move only
// the indices, so the sort needs just one spare index per record.
inline void sort_by_position(std::span<const Record> records, std::vector<std::uint32_t>& order,
                             std::vector<std::uint64_t>& starts) {
  const std::size_t count = records.size();
  order.resize(count);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  starts.assign(count / 64 + 1, 0);
  if (count == 0) return;
  std::int64_t smallest = records[0].position, largest = records[0].position;
  for (const Record& record : records) {
    smallest = std::min(smallest, record.position);
    largest = std::max(largest, record.position);
  }
  const auto distance = [&](std::uint32_t i) {
    return static_cast<std::uint64_t>(records[i].position) - static_cast<std::uint64_t>(smallest);
  };
  const std::uint64_t widest = static_cast<std::uint64_t>(largest) - static_cast<std::uint64_t>(smallest);

  constexpr int digit_bits = 11, most_digits = (64 + digit_bits - 1) / digit_bits;
  constexpr std::uint64_t digit_mask = (std::uint64_t{1} << digit_bits) - 1;
  int digits = 0;
  while (digits < most_digits && (widest >> (digits * digit_bits)) != 0) ++digits;
  std::vector<std::array<std::uint32_t, digit_mask + 1>> start(digits);
  for (std::uint32_t i = 0; i < count; ++i)
    for (int digit = 0; digit < digits; ++digit) ++start[digit][(distance(i) >> (digit * digit_bits)) & digit_mask];

  std::vector<std::uint32_t> spare(count);
  for (int digit = 0; digit < digits; ++digit) {
    std::uint32_t sum = 0;
    for (std::uint32_t& bucket : start[digit]) sum += std::exchange(bucket, sum);
    for (const std::uint32_t i : order) spare[start[digit][(distance(i) >> (digit * digit_bits)) & digit_mask]++] = i;
    order.swap(spare);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (i == 0 || records[order[i]].position != records[order[i - 1]].position)
      starts[i / 64] |= std::uint64_t{1} << (i % 64);
}

// The record indices in the order the exchange sort leaves the records.
// At most 2^32 - 1 records.
inline std::vector<std::uint32_t> exchange_order(std::span<const Record> records) {
  const std::size_t count = records.size();
  std::vector<std::uint32_t> order;
  std::vector<std::uint64_t> starts;
  sort_by_position(records, order, starts);
  Seen seen;
  make_seen(seen, count);
  GroupWork work;
  for (std::size_t first = 0, last; first < count; first = last) {
    last = first;
    do mark_seen(seen, order[last++]);
    while (last < count && !bit(starts, last));
    order_group(order, first, static_cast<std::uint32_t>(last - first), static_cast<std::uint32_t>(first), seen, work);
  }
  return order;
}

}  // namespace swapsweep
