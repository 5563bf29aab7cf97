// SPDX-License-Identifier: 0BSD
// A read-only view of values in memory, as the sort and the sweeps take
// their positions: from a vector or from swapsweep's own growing arrays.
#pragma once

#include <cstddef>
#include <vector>

namespace swapsweep {

// Values in memory seen in place, read only: where they are and how many.
template <typename T>
class View {
 public:
  View(const T* data, std::size_t size) : data_(data), size_(size) {}
  explicit View(const std::vector<T>& values) : data_(values.data()), size_(values.size()) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return data_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  const T* data_;
  std::size_t size_;
};

}  // namespace swapsweep
