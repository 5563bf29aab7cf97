// SPDX-License-Identifier: 0BSD
// sortdown's reading of its numbers, in the forms of the C library's "%i"
// conversion: white space, an optional sign, then hexadecimal after "0x" or
// "0X", octal after a leading "0", decimal otherwise. Each value is converted
// as its bytes arrive, so memory stays fixed however long a token is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "number_bytes.hpp"
#include "source.hpp"

namespace sortdown {

// Reads signed 32-bit integers from `Source` (reader/source.hpp) through a
// buffer of `size` bytes. The end of the input and a failed read both end the
// input for good.
template <class Source = reader::Descriptor, std::size_t size = 65536>
class Scanner {
  static_assert(reader::is_byte_source<Source>, "a source has std::ptrdiff_t read(char*, std::size_t)");

 public:
  Scanner() = default;
  explicit Scanner(Source source) : source_(source) {}

  bool failed = false;      // a read has failed: every later read fails as well
  bool unreadable = false;  // the input ended because it could not be read

  // Reads one value into x as "%lli" would, then refuses a value outside 32
  // bits. The conversion takes the longest run of bytes that fits the form
  // and leaves the first byte that does not; "0x" with no hexadecimal digit
  // after it is 0, the "x" taken. A read that fails (no digit after the
  // optional sign, the input ended, a value outside 32 bits) leaves x
  // unchanged.
  bool read(std::int32_t& x) {
    if (failed) return false;
    int c = peek();
    while (space(c)) c = next();
    const bool negative = c == '-';
    if (c == '+' || c == '-') c = next();
    unsigned base = 10;
    bool any = false;
    if (c == '0') {
      any = true;
      c = next();
      base = 8;
      if (c == 'x' || c == 'X') {
        base = 16;
        ++pos_;
      }
    }
    std::uint64_t magnitude = 0;
    if (take_digits(base, magnitude)) any = true;
    if (!any || magnitude > (negative ? limit : limit - 1)) return fail();
    x = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                           : static_cast<std::int64_t>(magnitude));
    return true;
  }

  // Bytes taken from the input so far: where the last read stopped.
  std::uint64_t consumed() const { return before_ + pos_; }

 private:
  static constexpr std::uint64_t limit = std::uint64_t{1} << 31;

  // White space as the C locale classes it (number_bytes.hpp); -1, the end of
  // the input, is none.
  static bool space(int c) { return c >= 0 && number_bytes::is_space(static_cast<unsigned char>(c)); }

  // Takes the run of digits of `base` at the read position into magnitude;
  // true when there was at least one. Leading zeros add nothing, and past
  // 2^31 the value is out of range whatever follows: a long run costs a scan
  // of its bytes and no arithmetic, and no width can overflow.
  bool take_digits(unsigned base, std::uint64_t& magnitude) {
    bool any = false;
    do {
      const std::size_t from = pos_;
      if (magnitude == 0)
        while (pos_ < end_ && buffer_[pos_] == '0') ++pos_;
      for (unsigned d; magnitude <= limit && pos_ < end_ && (d = digit_at(pos_)) < base; ++pos_)
        magnitude = magnitude * base + d;
      if (magnitude > limit)
        while (pos_ < end_ && digit_at(pos_) < base) ++pos_;
      any = any || pos_ != from;
    } while (pos_ == end_ && refill());
    return any;
  }

  // The digit value of the byte at `at`; above every base for a byte that is no digit.
  unsigned digit_at(std::size_t at) const {
    return number_bytes::digit_values[static_cast<unsigned char>(buffer_[at])];
  }

  bool fail() {
    failed = true;
    return false;
  }

  // The byte at the read position, or -1 at the end of the input.
  int peek() {
    if (pos_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }

  // Takes the byte at the read position and returns the one after it.
  int next() {
    ++pos_;
    return peek();
  }

  bool refill() {
    if (ended_) return false;
    before_ += end_;
    pos_ = end_ = 0;
    const std::ptrdiff_t got = source_.read(buffer_, size);
    if (got <= 0) {
      ended_ = true;
      unreadable = got < 0;
      return false;
    }
    end_ = static_cast<std::size_t>(got) < size ? static_cast<std::size_t>(got) : size;
    return true;
  }

  Source source_{};
  bool ended_ = false;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t before_ = 0;  // bytes of the input before the buffer's first
  char buffer_[size];
};

}  // namespace sortdown
