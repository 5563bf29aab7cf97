// SPDX-License-Identifier: 0BSD
// Where the runs of equal positions begin in the sorted records: one bit per
// record, set at the first record of each run.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "word_bits.hpp"

namespace swapsweep {

using RunStarts = std::vector<std::uint64_t>;

// No run starts yet, with room for `count` records.
inline void clear_starts(RunStarts& starts, std::size_t count) { starts.assign(count / 64 + 1, 0); }

inline void mark_start(RunStarts& starts, std::size_t i) {
  assert(i / 64 < starts.size());
  starts[i / 64] |= std::uint64_t{1} << (i % 64);
}

// The first run start after record i, or `count` if none: a word at a time.
inline std::size_t next_start(const RunStarts& starts, std::size_t i, std::size_t count) {
  assert(i < count && starts.size() == count / 64 + 1);
  std::size_t word = (i + 1) / 64;
  std::uint64_t later = starts[word] & (~std::uint64_t{0} << ((i + 1) % 64));
  while (later == 0) {
    if (++word == starts.size()) return count;
    later = starts[word];
  }
  return std::min(count, 64 * word + platform::trailing_zeros(later));
}

// The end of the last run of more than one record: past it no record needs
// ordering, nor counting among the seen ones. A record other than the first
// that starts no run belongs to such a run.
inline std::size_t end_of_ties(const RunStarts& starts, std::size_t count) {
  assert(starts.size() == count / 64 + 1);
  for (std::size_t word = starts.size(); word-- > 0;) {
    std::uint64_t inside = ~starts[word];
    if (word == 0) inside &= ~std::uint64_t{1};                                    // record 0 starts the first run
    if (64 * word + 64 > count) inside &= (std::uint64_t{1} << (count % 64)) - 1;  // past the last record
    if (inside != 0) return 64 * word + platform::bit_width(inside);
  }
  return 0;
}

}  // namespace swapsweep
