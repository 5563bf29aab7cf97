// SPDX-License-Identifier: 0BSD
// The records' positions in input order, held in 32 bits while every one of
// them fits: that halves the memory the usual inputs touch, and memory first
// touched costs a page fault for every page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "config.hpp"
#include "view.hpp"

namespace swapsweep {

// A growing array of plain values in memory from malloc. It doubles by
// realloc, which moves a large block by remapping its pages: growing copies
// nothing and touches no page twice, where a vector would copy every value
// into fresh pages at each doubling. Memory that runs out is handled as
// operator new handles it: the new-handler is called and the allocation
// tried again, and without a handler std::bad_alloc is thrown.
template <typename T>
class Grown {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  Grown() = default;
  Grown(const Grown&) = delete;
  Grown& operator=(const Grown&) = delete;
  ~Grown() { std::free(data_); }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  View<T> view() const { return {data_, size_}; }

  void reserve(std::size_t count) {
    if (count > capacity_) reallocate(count);
  }

  void push_back(T value) {
    if (size_ == capacity_) reallocate(std::max<std::size_t>(64, 2 * capacity_));
    data_[size_++] = value;
  }

  // Empties the array and gives its memory back.
  void release() {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

 private:
  PLATFORM_NOINLINE void reallocate(std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* grown;
    while ((grown = std::realloc(data_, count * sizeof(T))) == nullptr) {
      const std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) throw std::bad_alloc();
      handler();
    }
    data_ = static_cast<T*>(grown);
    capacity_ = count;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};

class Positions {
 public:
  void reserve(std::size_t count) { narrow_.reserve(count); }

  // Both usual cases inline: every position so far narrow, or already wide.
  void push_back(std::int64_t position) {
    if (!wide_.empty()) {
      wide_.push_back(position);
    } else if (position == static_cast<std::int32_t>(position)) {
      narrow_.push_back(static_cast<std::int32_t>(position));
    } else {
      widen(position);
    }
  }

  // Calls `work` with the positions as a view of 32-bit or of 64-bit ones.
  template <typename Work>
  auto visit(Work work) const {
    return wide_.empty() ? work(narrow_.view()) : work(wide_.view());
  }

 private:
  // Out of line: the cases above then inline.
  PLATFORM_NOINLINE void widen(std::int64_t position) {
    wide_.reserve(std::max(narrow_.capacity(), narrow_.size() + 1));
    for (const std::int32_t p : narrow_) wide_.push_back(p);
    narrow_.release();
    wide_.push_back(position);
  }

  Grown<std::int32_t> narrow_;
  Grown<std::int64_t> wide_;  // every position, once one does not fit 32 bits
};

}  // namespace swapsweep
