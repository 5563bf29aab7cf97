// SPDX-License-Identifier: 0BSD
// The quadratic exchange sort itself, kept as the oracle for exchange_order
// (exchange_order.hpp).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace swapsweep {

// Sorts the records, given by their positions, as swapsweep's exchange sort
// does, and returns the record indices in the order it leaves them.
inline std::vector<std::uint32_t> literal_exchange_order(std::span<const std::int64_t> position) {
  std::vector<std::pair<std::int64_t, std::uint32_t>> niz2;  // (position, record index)
  for (std::uint32_t i = 0; i < position.size(); ++i) niz2.emplace_back(position[i], i);
  for (std::size_t i = 0; i < niz2.size(); ++i)
    for (std::size_t j = i + 1; j < niz2.size(); ++j)
      if (niz2[j].first < niz2[i].first) std::swap(niz2[i], niz2[j]);
  std::vector<std::uint32_t> order;
  for (const auto& record : niz2) order.push_back(record.second);
  return order;
}

}  // namespace swapsweep
