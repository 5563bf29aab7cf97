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
// group of up to 256 members each member's cell is kept in a byte, and a
// push moves the cells after its own up by one, 16 at a time; in a larger one
// each push records where it went, and the arrangement is rebuilt at the end
// by placing the pushes from last to first, each into its still free cell.
// Each member's slot in S_k is counted as it joins the set of records seen.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Holds `cell` and returns how many held cells come before it: the count and
// the update walk the same nodes, so doing both at once saves a descent.
inline std::uint32_t hold_counting(Cells& cells, std::uint32_t cell) {
  const std::size_t word = cell / 64;
  const std::uint64_t mask = std::uint64_t{1} << (cell % 64);
  std::uint32_t sum = ones(cells.bits[word] & (mask - 1));
  cells.bits[word] |= mask;
  for (int l = 0; l < cells.levels; ++l) {
    const std::size_t lane = cells.level_start[l] + (word >> (3 * l));
    std::uint32_t* node = cells.lanes.data() + (lane & ~std::size_t{7});
    const std::uint32_t child = lane & 7;
    sum += node[child];
    for (std::uint32_t i = 0; i < 8; ++i) node[i] += i > child;
  }
  return sum;
}

// a % d for 32-bit values by two multiplications, from r = 2^64 / d rounded
// up: the low 64 bits of r * a are the fraction a / d scaled by 2^64, and
// that fraction times d, scaled back, is the remainder.
inline std::uint32_t remainder_by_reciprocal(std::uint32_t a, std::uint32_t d, std::uint64_t r) {
  return static_cast<std::uint32_t>((static_cast<unsigned __int128>(r * a) * d) >> 64);
}

// Scratch space for the groups, grown to the largest group met so far.
struct GroupWork {
  std::vector<std::uint32_t> slot;    // each member's slot in S_k
  std::vector<std::uint32_t> record;  // a tracked group's records, in input order
  std::vector<std::uint8_t> cell;     // where each member is, in a tracked arrangement
  std::vector<std::uint8_t> member;   // the member in each of its cells
  std::vector<std::uint32_t> queue;   // a rebuilt arrangement
  Cells free;                         // its free cells while rebuilding
  std::vector<std::uint64_t> reciprocal;  // reciprocal[d]: 2^64 / d rounded up
};

// Up to this many members each pushed member's cell in the arrangement is
// tracked in a byte: a push into cell `at` moves every member at or after
// `at` up one cell, 16 members to a compare-and-add. Larger groups place
// their pushes afterwards.
constexpr std::uint32_t tracked_most = 256;

// Turns are taken by reciprocal for queues up to this long.
constexpr std::uint32_t reciprocal_most = 4096;

template <typename T>
void grow(std::vector<T>& scratch, std::size_t size) {
  if (scratch.size() >= size) return;
  std::vector<T>().swap(scratch);  // the contents are not needed any more
  scratch.resize(size);
}

// Makes room for a group of m members.
inline void make_room(GroupWork& work, std::uint32_t m) {
  grow(work.slot, m);
  if (m <= tracked_most) {
    grow(work.record, tracked_most);
    grow(work.cell, tracked_most);
    grow(work.member, tracked_most);
  } else {
    grow(work.queue, m);
  }
  const std::size_t known = work.reciprocal.size(), wanted = std::min(m, reciprocal_most) + std::size_t{1};
  if (known < wanted) {
    work.reciprocal.resize(wanted);
    for (std::size_t d = std::max<std::size_t>(known, 1); d < wanted; ++d)
      work.reciprocal[d] = ~std::uint64_t{0} / d + 1;
  }
}

// The cell `by` cells on from `head` in a cycle of `length` cells.
inline std::uint32_t turn(const GroupWork& work, std::uint32_t head, std::uint32_t by, std::uint32_t length) {
  // Without branches where the queue is short: which way they would go
  // changes from turn to turn, and mispredicting them costs more than the
  // arithmetic.
  if (length <= reciprocal_most) {
    by = remainder_by_reciprocal(by, length, work.reciprocal[length]);
  } else if (by >= length) {
    by %= length;
  }
  const std::uint32_t turned = head + by;  // both below length, which is below 2^31
  return turned - (length & (0 - static_cast<std::uint32_t>(turned >= length)));
}

// Scans the slots before c (see the top): pushes the members whose slot is
// before c, turning the queue by the low slots between them. `push(i, head)`
// puts member i into the arrangement just before the current head. Returns
// the number of pushes and sets `head` to the queue's front at slot c.
template <typename Push>
std::uint32_t scan_pushes(const GroupWork& work, std::uint32_t m, std::uint32_t c, std::uint32_t& head, Push push) {
  const std::uint32_t* slot = work.slot.data();
  std::uint32_t pushed = 0, next = 0;  // next: the first slot not yet scanned
  head = 0;
  for (; pushed < m && slot[pushed] < c; ++pushed) {
    const std::uint32_t t = slot[pushed];  // read first: a push may reuse the member's slot entry
    if (pushed > 0) head = turn(work, head, t - next, pushed);
    push(pushed, head);
    if (pushed > 0) ++head;  // the front moved up one cell
    next = t + 1;
  }
  if (pushed > 0) head = turn(work, head, c - next, pushed);
  return pushed;
}

// 16 bytes, worked on at once.
using Bytes = std::uint8_t __attribute__((vector_size(16)));

// Builds the arrangement of a group of up to tracked_most members: returns
// the member in each of its cells.
inline const std::uint8_t* tracked_arrangement(GroupWork& work, std::uint32_t m, std::uint32_t c,
                                               std::uint32_t& pushed, std::uint32_t& head) {
  std::uint8_t* cell = work.cell.data();  // cell[i]: where member i is
  pushed = scan_pushes(work, m, c, head, [&](std::uint32_t i, std::uint32_t at) {
    const auto from = static_cast<std::uint8_t>(at);
    for (std::uint32_t first = 0; first < i; first += 16) {  // within the 256 bytes, as i < 256
      Bytes chunk;
      std::memcpy(&chunk, cell + first, sizeof chunk);
      chunk -= reinterpret_cast<Bytes>(chunk >= from);  // a true lane is all ones: -1
      std::memcpy(cell + first, &chunk, sizeof chunk);
    }
    cell[i] = from;
  });
  std::uint8_t* member = work.member.data();
  for (std::uint32_t i = 0; i < pushed; ++i) member[cell[i]] = static_cast<std::uint8_t>(i);
  return member;
}

// Writes the group's final order from slot c on over its records, out[0, m)
// in input order: a member's own slot keeps it, a low slot takes the queue's
// front. `queued(q)` is the record in cell q of the arrangement. Writing in
// place is safe: member j sits at a slot at most c + j, so it is read before
// its cell is written.
template <typename Queued>
void emit(std::uint32_t* out, const GroupWork& work, std::uint32_t m, std::uint32_t c, std::uint32_t pushed,
          std::uint32_t front, Queued queued) {
  const std::uint64_t end = std::uint64_t{c} + m;
  const std::uint32_t* const member_record = out;
  std::uint32_t member = pushed;
  std::uint64_t member_slot = member < m ? work.slot[member] : end;
  for (std::uint64_t t = c; t < end; ++t) {
    if (t == member_slot) {
      *out++ = member_record[member++];
      member_slot = member < m ? work.slot[member] : end;
    } else {
      *out++ = queued(front);
      front = front + 1 == pushed ? 0 : front + 1;
    }
  }
}

// Orders one group: out[0, m) holds its records in input order on entry and
// in final order on return, work.slot their slots; c records have smaller
// positions.
inline void order_group(std::uint32_t* out, std::uint32_t m, std::uint32_t c, GroupWork& work) {
  std::uint32_t pushed, head;
  if (m <= tracked_most) {
    std::copy(out, out + m, work.record.begin());  // the queue names members, whose cells get written
    const std::uint8_t* queue = tracked_arrangement(work, m, c, pushed, head);
    emit(out, work, m, c, pushed, head, [&](std::uint32_t q) { return work.record[queue[q]]; });
  } else {
    // Each push's cell goes where its slot was, which is not needed again.
    std::uint32_t* const placed = work.slot.data();
    pushed = scan_pushes(work, m, c, head, [&](std::uint32_t i, std::uint32_t at) { placed[i] = at; });
    // The last push keeps the cell it took; each earlier push's cell is
    // counted among the cells the later ones left.
    make_cells(work.free, pushed, true);
    std::uint32_t* queue = work.queue.data();
    for (std::uint32_t i = pushed; i-- > 0;) queue[take(work.free, placed[i])] = out[i];
    emit(out, work, m, c, pushed, head, [&](std::uint32_t q) { return queue[q]; });
  }
}

// Orders a group of two members, the commonest tie (one start meeting one
// end), by the scan worked out by hand: out[0, 2) receives the records.
inline void order_pair(std::uint32_t* out, std::uint32_t first, std::uint32_t second, std::uint32_t c,
                       std::uint32_t first_slot, std::uint32_t second_slot) {
  // Pushed while before c: with both pushed the queue holds first and second
  // and turns once per low slot left before c; with only the first pushed,
  // the second comes out ahead of it when its own slot is c.
  const bool swapped = second_slot < c ? (c - second_slot - 1) % 2 == 1 : first_slot < c && second_slot == c;
  out[0] = swapped ? second : first;
  out[1] = swapped ? first : second;
}


// Sorts the record indices by position, ties in input order, and marks in
// `starts` where each run of equal positions begins. The sort works on each
// position's distance from the smallest. When the distances are few (fewer
// than the records, or one digit's worth) one counting pass with a bucket
// per distance does it, and the nonempty buckets are the runs. Otherwise a
// least significant digit first radix sort with only as many digits as the
// largest distance needs: every digit's counts come from one sequential pass
// over the records, and the passes then move only the indices.
template <typename Position>
void sort_by_position(std::span<const Position> position, std::vector<std::uint32_t>& order,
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


// The first run start after record i, or `count` if none: a word at a time.
inline std::size_t next_start(const std::vector<std::uint64_t>& starts, std::size_t i, std::size_t count) {
  std::size_t word = (i + 1) / 64;
  std::uint64_t later = starts[word] & (~std::uint64_t{0} << ((i + 1) % 64));
  while (later == 0) {
    if (++word == starts.size()) return count;
    later = starts[word];
  }
  return std::min(count, 64 * word + std::countr_zero(later));
}

// The end of the last run of more than one record: past it no record needs
// ordering, nor counting among the seen ones. A record other than the first
// that starts no run belongs to such a run.
inline std::size_t end_of_ties(const std::vector<std::uint64_t>& starts, std::size_t count) {
  for (std::size_t word = starts.size(); word-- > 0;) {
    std::uint64_t inside = ~starts[word];
    if (word == 0) inside &= ~std::uint64_t{1};  // record 0 starts the first run
    if (64 * word + 64 > count) inside &= (std::uint64_t{1} << (count % 64)) - 1;  // past the last record
    if (inside != 0) return 64 * word + (63 - std::countl_zero(inside)) + 1;
  }
  return 0;
}

// The indices of the records, given by their positions in input order, in
// the order the exchange sort leaves them. At most 2^32 - 1 records.
template <typename Position>
std::vector<std::uint32_t> exchange_order(std::span<const Position> position) {
  const std::size_t count = position.size();
  std::vector<std::uint32_t> order;
  std::vector<std::uint64_t> starts;
  sort_by_position(position, order, starts);
  const std::size_t tied = end_of_ties(starts, count);
  if (tied == 0) return order;
  Cells seen;
  make_cells(seen, count, false);
  GroupWork work;
  for (std::size_t first = 0, last; first < tied; first = last) {
    last = next_start(starts, first, count);
    const auto m = static_cast<std::uint32_t>(last - first);
    if (m == 1) {  // a record alone at its position needs no ordering
      hold(seen, order[first]);
      continue;
    }
    if (m == 2) {
      const std::uint32_t first_slot = hold_counting(seen, order[first]);
      const std::uint32_t second_slot = hold_counting(seen, order[first + 1]);
      order_pair(order.data() + first, order[first], order[first + 1], static_cast<std::uint32_t>(first), first_slot,
                 second_slot);
      continue;
    }
    make_room(work, m);
    for (std::uint32_t j = 0; j < m; ++j) work.slot[j] = hold_counting(seen, order[first + j]);
    order_group(order.data() + first, m, static_cast<std::uint32_t>(first), work);
  }
  return order;
}

inline std::vector<std::uint32_t> exchange_order(const std::vector<std::int64_t>& position) {
  return exchange_order(std::span<const std::int64_t>(position));
}

// Positions in input order, held in 32 bits while every one of them fits:
// that halves the memory the usual inputs touch, and memory first touched
// costs a page fault for every page.
class Positions {
 public:
  void reserve(std::size_t count) { narrow_.reserve(count); }

  void push_back(std::int64_t position) {
    if (wide_.empty() && position == static_cast<std::int32_t>(position)) {
      narrow_.push_back(static_cast<std::int32_t>(position));
    } else {
      push_wide(position);
    }
  }

  // Calls `work` with the positions as a span of 32-bit or of 64-bit ones.
  template <typename Work>
  auto visit(Work work) const {
    return wide_.empty() ? work(std::span<const std::int32_t>(narrow_)) : work(std::span<const std::int64_t>(wide_));
  }

 private:
  // Out of line: the common case above then inlines.
  [[gnu::noinline]] void push_wide(std::int64_t position) {
    if (wide_.empty()) widen();
    wide_.push_back(position);
  }

  void widen() {
    wide_.reserve(std::max(narrow_.capacity(), narrow_.size() + 1));
    wide_.assign(narrow_.begin(), narrow_.end());
    std::vector<std::int32_t>().swap(narrow_);
  }

  std::vector<std::int32_t> narrow_;
  std::vector<std::int64_t> wide_;  // every position, once one does not fit 32 bits
};

inline std::vector<std::uint32_t> exchange_order(const Positions& positions) {
  return positions.visit([](auto position) { return exchange_order(position); });
}

}  // namespace swapsweep
