// SPDX-License-Identifier: 0BSD
// The order in which the exchange sort leaves one group: the records of one
// position, given the slots they hold among S_k, the records of position at
// most k in input order (see exchange_order.hpp for why that is all it takes).
//
// Call the records of S_k below the group's position the low records; there
// are c of them. A pass before slot c moves a group record only when it
// stands at the pass's own slot, and then to the first low record after it;
// a displaced group record waits in a low slot until that slot's pass moves
// it on again. So the group's order comes out of one scan over the slots t of
// S_k with a first-in-first-out queue: at a group slot, push its record while
// t < c, else emit it; at a low slot, if the queue is not empty, take its
// front and push it back while t < c, else emit it.
//
// The scan visits only the group's slots; a run of r low slots before c turns
// the queue by r. The queue is kept as a cyclic arrangement with a head: a
// turn moves only the head, and a push goes in just before the head. In a
// group of up to 256 members each member's cell is kept in a byte, and a
// push moves the cells after its own up by one, 16 at a time; in a larger one
// each push records where it went, and the arrangement is rebuilt at the end
// by placing the pushes from last to first, each into its still free cell.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cells.hpp"
#include "config.hpp"

namespace swapsweep {

// Scratch space for the groups, grown to the largest group met so far.
struct GroupWork {
  std::vector<std::uint32_t> slot;    // each member's slot in S_k
  std::vector<std::uint32_t> record;  // a tracked group's records, in input order
  std::vector<std::uint8_t> cell;     // where each member is, in a tracked arrangement
  std::vector<std::uint8_t> member;   // the member in each of its cells
  std::vector<std::uint32_t> queue;   // a rebuilt arrangement
  Cells free;                         // its free cells while rebuilding
};

// Up to this many members each pushed member's cell in the arrangement is
// tracked in a byte: a push into cell `at` moves every member at or after
// `at` up one cell, 16 members to a compare-and-add. Larger groups place
// their pushes afterwards.
constexpr std::uint32_t tracked_most = 256;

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
}

// The cell `by` cells on from `head` in a cycle of `length` cells.
inline std::uint32_t turn(std::uint32_t head, std::uint32_t by, std::uint32_t length) {
  assert(head < length && length < (std::uint32_t{1} << 31));
  // A division every time, without a branch: which way a branch on `by`
  // would go changes from turn to turn, and mispredicting it costs more than
  // the division (a remainder by a precomputed reciprocal measured no faster).
  by %= length;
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
    if (pushed > 0) head = turn(head, t - next, pushed);
    push(pushed, head);
    if (pushed > 0) ++head;  // the front moved up one cell
    next = t + 1;
  }
  if (pushed > 0) head = turn(head, c - next, pushed);
  return pushed;
}

// 16 bytes, worked on at once.
using Bytes = PLATFORM_VECTOR(std::uint8_t, 16);

// Builds the arrangement of a group of up to tracked_most members: returns
// the member in each of its cells.
inline const std::uint8_t* tracked_arrangement(GroupWork& work, std::uint32_t m, std::uint32_t c, std::uint32_t& pushed,
                                               std::uint32_t& head) {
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

// Whether the first m slots of `work` are the slots of a group with c low
// records: rising, and member j at a slot from j to c + j (it has j members
// and at most c low records before it).
inline bool slots_fit(const GroupWork& work, std::uint32_t m, std::uint32_t c) {
  for (std::uint32_t j = 0; j < m; ++j)
    if (work.slot[j] < j || work.slot[j] > std::uint64_t{c} + j || (j > 0 && work.slot[j] <= work.slot[j - 1]))
      return false;
  return true;
}

// Orders one group of m > 2 members: out[0, m) holds its records in input
// order on entry and in final order on return, work.slot their slots in S_k
// (made room for by make_room); c records have smaller positions.
inline void order_group(std::uint32_t* out, std::uint32_t m, std::uint32_t c, GroupWork& work) {
  assert(m > 2 && work.slot.size() >= m && slots_fit(work, m, c));
  assert(std::adjacent_find(out, out + m, [](std::uint32_t a, std::uint32_t b) { return a >= b; }) == out + m);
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
// first_slot and second_slot are their slots in S_k, c the low records.
inline void order_pair(std::uint32_t* out, std::uint32_t first, std::uint32_t second, std::uint32_t c,
                       std::uint32_t first_slot, std::uint32_t second_slot) {
  assert(first < second && first_slot < second_slot && first_slot <= c && second_slot <= std::uint64_t{c} + 1);
  // Pushed while before c: with both pushed the queue holds first and second
  // and turns once per low slot left before c; with only the first pushed,
  // the second comes out ahead of it when its own slot is c.
  const bool swapped = second_slot < c ? (c - second_slot - 1) % 2 == 1 : first_slot < c && second_slot == c;
  out[0] = swapped ? second : first;
  out[1] = swapped ? first : second;
}

}  // namespace swapsweep
