// The quadratic exchange sort itself, kept as the oracle for exchange_order.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "order.hpp"

namespace swapsweep {

// Sorts the records as swapsweep's exchange sort does and returns the record
// indices in the order it leaves them.
inline std::vector<std::uint32_t> literal_exchange_order(std::span<const Record> records) {
  std::vector<std::pair<std::int64_t, std::uint32_t>> niz2;
  for (std::uint32_t i = 0; i < records.size(); ++i) niz2.emplace_back(records[i].position, i);
  for (std::size_t i = 0; i < niz2.size(); ++i)
    for (std::size_t j = i + 1; j < niz2.size(); ++j)
      if (niz2[j].first < niz2[i].first) std::swap(niz2[i], niz2[j]);
  std::vector<std::uint32_t> order;
  for (const auto& record : niz2) order.push_back(record.second);
  return order;
}

}  // namespace swapsweep
