// The records' positions in input order, held in 32 bits while every one of
// them fits: that halves the memory the usual inputs touch, and memory first
// touched costs a page fault for every page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace swapsweep {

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

}  // namespace swapsweep
