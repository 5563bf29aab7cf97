// The order in which the quadratic exchange sort of swapsweep leaves its
// event records, computed in O(N log N). Only the positions matter to it.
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
// turn moves only the head, and a push goes in just before the head. In a
// small group a push shifts the shorter side of the arrangement aside; in a
// large one each push records where it went, and the arrangement is rebuilt
// at the end by placing the pushes from last to first, each into its still
// free cell.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace swapsweep {

// The number of 1 bits, without relying on a population count instruction
// (std::popcount becomes a library call when the target may lack one).
inline std::uint32_t ones(std::uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555;
  w = (w & 0x3333333333333333) + ((w >> 2) & 0x3333333333333333);
  w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<std::uint32_t>((w * 0x0101010101010101) >> 56);
}

// select_in_byte[b][r]: the place of the r-th 1 bit (from 0) of the byte b.
inline constexpr auto select_in_byte = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int place = 0, r = 0; place < 8; ++place)
      if ((b >> place) & 1) table[b][r++] = static_cast<std::uint8_t>(place);
  return table;
}();

// The place of the rank-th 1 bit (from 0) of w, which has more than rank.
// Branch-free: the bytes' running counts are compared with rank all at once.
inline std::uint32_t select_bit(std::uint64_t w, std::uint32_t rank) {
  std::uint64_t s = w - ((w >> 1) & 0x5555555555555555);
  s = (s & 0x3333333333333333) + ((s >> 2) & 0x3333333333333333);
  s = (s + (s >> 4)) & 0x0f0f0f0f0f0f0f0f;
  const std::uint64_t through = s * 0x0101010101010101;  // byte i: the 1s in bytes 0..i
  constexpr std::uint64_t high = 0x8080808080808080, each = 0x0101010101010101;
  const std::uint64_t passed = ((rank * each | high) - through) & high;  // bytes holding at most rank 1s so far
  const std::uint32_t byte = static_cast<std::uint32_t>(((passed >> 7) * each) >> 56);
  const std::uint32_t before = static_cast<std::uint32_t>(((through << 8) >> (8 * byte)) & 0xff);
  return 8 * byte + select_in_byte[(w >> (8 * byte)) & 0xff][rank - before];
}

// A set of cells 0..size-1: one bit per cell, and above the words a tree of
// fan-out 8. A node has a lane per child holding how many cells its earlier
// siblings hold, so holding a cell, counting the held cells before one and
// finding the rank-th held cell each touch one node per level, through loops
// of 8 lanes without branches. The tree is about a fourteenth of the bits.
struct Cells {
  std::vector<std::uint64_t> bits;
  std::vector<std::uint32_t> lanes;  // the levels' nodes, the words' parents first
  // Level l's lane for word w is lanes[level_start[l] + (w >> 3l)]; the top
  // level has one node.
  std::array<std::size_t, 24> level_start;
  int levels;
};

// All cells empty, or all `size` of them held.
inline void make_cells(Cells& cells, std::size_t size, bool held) {
  const std::size_t words = size / 64 + 1;
  std::size_t total = 0;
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

inline void hold(Cells& cells, std::uint32_t cell) {
  const std::size_t word = cell / 64;
  cells.bits[word] |= std::uint64_t{1} << (cell % 64);
  for (int l = 0; l < cells.levels; ++l) {
    const std::size_t lane = cells.level_start[l] + (word >> (3 * l));
    std::uint32_t* node = cells.lanes.data() + (lane & ~std::size_t{7});
    const std::uint32_t child = lane & 7;
    for (std::uint32_t i = 0; i < 8; ++i) node[i] += i > child;
  }
}

// How many held cells come before `cell`.
inline std::uint32_t held_before(const Cells& cells, std::uint32_t cell) {
  const std::size_t word = cell / 64;
  const std::uint64_t below = (std::uint64_t{1} << (cell % 64)) - 1;
  std::uint32_t sum = ones(cells.bits[word] & below);
  for (int l = 0; l < cells.levels; ++l) sum += cells.lanes[cells.level_start[l] + (word >> (3 * l))];
  return sum;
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
    for (std::uint32_t i = 0; i < 8; ++i) node[i] -= i > child;
    item = 8 * item + child;
  }
  const std::uint32_t place = select_bit(cells.bits[item], rank);
  cells.bits[item] &= ~(std::uint64_t{1} << place);
  return static_cast<std::uint32_t>(64 * item + place);
}

// Scratch space for the groups, grown to the largest group met so far.
struct GroupWork {
  std::vector<std::uint32_t> placed;  // where each push went in the arrangement
  std::vector<std::uint32_t> queue;   // the arrangement
  Cells free;                         // its free cells while rebuilding
};

// Up to this many members the arrangement is built as the pushes come, each
// shifting the cells on one side of it: cheaper than placing them afterwards,
// as long as the shifts stay short.
constexpr std::uint32_t shifted_most = 256;

inline void make_room(GroupWork& work, std::size_t m) {
  // A shifted arrangement may spread m cells either way from the middle.
  const bool shifted = m <= shifted_most;
  const auto grow = [](std::vector<std::uint32_t>& scratch, std::size_t size) {
    if (scratch.size() >= size) return;
    std::vector<std::uint32_t>().swap(scratch);  // its contents are not needed any more
    scratch.resize(size);
  };
  grow(work.queue, shifted ? 2 * m + 1 : m);
  if (!shifted) grow(work.placed, m);
}

// Orders one group: order[first, first+m) holds its record indices in input
// order on entry and in final order on return. `c` is the number of records
// of smaller position; `seen` holds the input indices of the records of S_k.
inline void order_group(std::span<std::uint32_t> order, std::size_t first, std::uint32_t m, std::uint32_t c,
                        const Cells& seen, GroupWork& work) {
  make_room(work, m);
  const bool shifted = m <= shifted_most;
  // A shifted arrangement grows from the middle of its buffer: a push moves
  // the shorter side of it, the cells before or the cells after its own.
  std::uint32_t* queue = work.queue.data() + (shifted ? m : 0);
  const auto slot = [&](std::uint32_t member) { return held_before(seen, order[first + member]); };

  // Slots before c: members join the queue (its length is `pushed`), and low
  // slots turn it. Slots and counts fit 32 bits, whose division is cheaper.
  const auto turn = [](std::uint32_t head, std::uint32_t by, std::uint32_t length) {
    const std::uint64_t turned = std::uint64_t{head} + (by < length ? by : by % length);
    return static_cast<std::uint32_t>(turned >= length ? turned - length : turned);
  };
  std::uint32_t head = 0, next = 0;  // next: the first slot not yet scanned
  std::uint32_t pushed = 0;
  for (std::uint32_t t; pushed < m && (t = slot(pushed)) < c; ++pushed) {
    if (pushed > 0) head = turn(head, t - next, pushed);
    // Just before the head: the back of the queue.
    if (shifted) {
      if (2 * head < pushed) {
        std::copy(queue, queue + head, queue - 1);
        --queue;
      } else {
        std::copy_backward(queue + head, queue + pushed, queue + pushed + 1);
      }
      queue[head] = order[first + pushed];
    } else {
      work.placed[pushed] = head;
    }
    if (pushed > 0) ++head;  // the front moved up one cell
    next = t + 1;
  }
  if (pushed > 0) head = turn(head, c - next, pushed);

  // Otherwise rebuild the arrangement: the last push keeps the cell it took;
  // each earlier push's cell is counted among the cells the later ones left.
  if (!shifted) {
    make_cells(work.free, pushed, true);
    for (std::uint32_t i = pushed; i-- > 0;) queue[take(work.free, work.placed[i])] = order[first + i];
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
      order[out++] = queue[front];
      front = front + 1 == pushed ? 0 : front + 1;
    }
  }
}

// Bit i of a bit set.
inline bool bit(const std::vector<std::uint64_t>& bits, std::size_t i) { return (bits[i / 64] >> (i % 64)) & 1; }

// Sorts the record indices by position, ties in input order, and marks in
// `starts` where each run of equal positions begins. The sort works on each
// position's distance from the smallest. When the distances are few (fewer
// than the records, or one digit's worth) one counting pass with a bucket
// per distance does it, and the nonempty buckets are the runs. Otherwise a
// least significant digit first radix sort with only as many digits as the
// largest distance needs: every digit's counts come from one sequential pass
// over the records, and the passes then move only the indices.
inline void sort_by_position(std::span<const std::int64_t> position, std::vector<std::uint32_t>& order,
                             std::vector<std::uint64_t>& starts) {
  const std::size_t count = position.size();
  order.resize(count);
  starts.assign(count / 64 + 1, 0);
  if (count == 0) return;
  const auto [smallest, largest] = std::minmax_element(position.begin(), position.end());
  const auto distance = [&, smallest = *smallest](std::uint32_t i) {
    return static_cast<std::uint64_t>(position[i]) - static_cast<std::uint64_t>(smallest);
  };
  const std::uint64_t widest = static_cast<std::uint64_t>(*largest) - static_cast<std::uint64_t>(*smallest);
  const auto mark_start = [&](std::size_t i) { starts[i / 64] |= std::uint64_t{1} << (i % 64); };

  constexpr int digit_bits = 11, most_digits = (64 + digit_bits - 1) / digit_bits;
  constexpr std::uint64_t digit_mask = (std::uint64_t{1} << digit_bits) - 1;
  if (widest < std::max<std::uint64_t>(count, digit_mask + 1)) {
    std::vector<std::uint32_t> start(widest + 2);  // start[d]: the first place of distance d
    for (std::uint32_t i = 0; i < count; ++i) ++start[distance(i) + 1];
    for (std::size_t d = 0; d <= widest; ++d) {
      if (start[d + 1] > 0) mark_start(start[d]);
      start[d + 1] += start[d];
    }
    for (std::uint32_t i = 0; i < count; ++i) order[start[distance(i)]++] = i;
    return;
  }

  int digits = 0;
  while (digits < most_digits && (widest >> (digits * digit_bits)) != 0) ++digits;
  std::vector<std::array<std::uint32_t, digit_mask + 1>> start(digits);
  for (std::uint32_t i = 0; i < count; ++i)
    for (int digit = 0; digit < digits; ++digit) ++start[digit][(distance(i) >> (digit * digit_bits)) & digit_mask];

  // The first pass goes through the records in input order, each later one
  // through the order the pass before left.
  std::vector<std::uint32_t> spare(count);
  for (int digit = 0; digit < digits; ++digit) {
    const auto bucket_of = [&, shift = digit * digit_bits](std::uint32_t i) { return (distance(i) >> shift) & digit_mask; };
    std::uint32_t sum = 0;
    for (std::uint32_t& bucket : start[digit]) sum += std::exchange(bucket, sum);
    if (digit == 0) {
      for (std::uint32_t i = 0; i < count; ++i) order[start[0][bucket_of(i)]++] = i;
    } else {
      for (const std::uint32_t i : order) spare[start[digit][bucket_of(i)]++] = i;
      order.swap(spare);
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (i == 0 || position[order[i]] != position[order[i - 1]]) mark_start(i);
}

// The indices of the records, given by their positions in input order, in
// the order the exchange sort leaves them. At most 2^32 - 1 records.
inline std::vector<std::uint32_t> exchange_order(std::span<const std::int64_t> position) {
  const std::size_t count = position.size();
  std::vector<std::uint32_t> order;
  std::vector<std::uint64_t> starts;
  sort_by_position(position, order, starts);
  Cells seen;
  make_cells(seen, count, false);
  GroupWork work;
  for (std::size_t first = 0, last; first < count; first = last) {
    last = first;
    do hold(seen, order[last++]);
    while (last < count && !bit(starts, last));
    if (last - first > 1)  // a record alone at its position needs no ordering
      order_group(order, first, static_cast<std::uint32_t>(last - first), static_cast<std::uint32_t>(first), seen, work);
  }
  return order;
}

}  // namespace swapsweep
