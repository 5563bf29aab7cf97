// SPDX-License-Identifier: 0BSD
// The order in which the quadratic exchange sort of swapsweep leaves its
// event records, computed in O(N log N). Only the positions matter to it.
//
// The exchange sort runs passes i = 0, 1, ...: pass i carries the record at i
// rightwards, drops it wherever a strictly smaller position turns up and
// carries the smaller record on, and lands the carried record at i. Records of
// equal position are never exchanged with each other, so their final order is
// all that needs working out, group by group. The records of position k end
// in the same relative order as when the sort runs on S_k alone: the records
// of position at most k, in input order. Larger records never change which of
// the others a pass moves. So after a sort by position the groups are taken
// from the smallest position up, each member's slot in S_k is counted as it
// joins the set of records seen, and the group is ordered from its slots
// (group_order.hpp).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cells.hpp"
#include "group_order.hpp"
#include "position_sort.hpp"
#include "positions.hpp"
#include "run_starts.hpp"

namespace swapsweep {

// The indices of the records, given by their positions in input order, in
// the order the exchange sort leaves them. At most 2^32 - 1 records.
template <typename Position>
std::vector<std::uint32_t> exchange_order(View<Position> position) {
  const std::size_t count = position.size();
  assert(count <= UINT32_MAX);
  std::vector<std::uint32_t> order;
  RunStarts starts;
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
  return exchange_order(View<std::int64_t>(position));
}

inline std::vector<std::uint32_t> exchange_order(const Positions& positions) {
  return positions.visit([](auto position) { return exchange_order(position); });
}

}  // namespace swapsweep
