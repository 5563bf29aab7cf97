// The plain programs' reading of integer tokens: exactly what `std::cin >> x`
// gives for a signed integer type, without the stream. Bytes come as read(2)
// on descriptor 0 delivers them into a fixed buffer and are parsed in memory.
//
// What a read does, as the stream's formatted input does it:
//   - it skips white space as the C locale classes it (blank, \t \n \v \f \r);
//   - it takes an optional sign and decimal digits; a token without a digit,
//     or whose value does not fit the type, is a failed read;
//   - a failed read leaves its variable unchanged and fails every later read;
//   - a token that ran into the end of the input is read, and the next read
//     fails;
//   - no more input is awaited than the read needs: one system read when the
//     buffer is used up, and a token is finished once the byte after it has
//     come, so a program on a pipe or a terminal answers as soon as it can;
//   - a token of any length is read in the buffer's memory: digits are taken
//     into the value as they come.
// A failed system read (EINTR is retried) ends the input like its end does,
// and is remembered, so that the program can report it.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace reader {

// A source of bytes: read(2) on a descriptor, standard input by default.
struct Descriptor {
  int fd = 0;

  // The number of bytes read, 0 at the end of the input, -1 when the system
  // read failed.
  std::ptrdiff_t read(char* into, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(fd, into, size);
      if (got >= 0 || errno != EINTR) return got < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
    }
  }
};

// `Source` is anything with Descriptor's read; `Size` is the buffer's size.
template <class Source = Descriptor, std::size_t Size = std::size_t{1} << 16>
class Reader {
  static_assert(Size > 0);

 public:
  Reader() = default;
  explicit Reader(Source source) : source_(std::move(source)) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads one token into `into`; false, with `into` unchanged, when the read
  // failed. Inlined where it is called; fetching more bytes stays out of line.
  template <std::signed_integral Int>
    requires(sizeof(Int) <= sizeof(std::uint64_t))
  [[gnu::always_inline]] inline bool read(Int& into) {
    if (failed_) return false;
    if (!skip_space()) return fail();
    bool negative = false;
    if (buffer_[start_] == '+' || buffer_[start_] == '-') {
      negative = buffer_[start_] == '-';
      ++start_;  // the digits may start in the next refill: the loop below fetches it
    }
    std::uint64_t value = 0;
    bool digits = false, overflow = false;
    for (;;) {
      const char* at = buffer_ + start_;
      const char* const end = buffer_ + end_;
      for (; at < end; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) break;
        digits = true;
        overflow |= __builtin_mul_overflow(value, 10u, &value);
        overflow |= __builtin_add_overflow(value, digit, &value);
      }
      start_ = static_cast<std::size_t>(at - buffer_);
      if (at < end || !refill()) break;  // a byte that ends the token has come, or the input ended
    }
    if (!digits) return fail();
    // A token cut off by a failed system read is not read: the stream fails
    // there as well.
    if (unreadable_) return fail();
    using Unsigned = std::make_unsigned_t<Int>;
    const std::uint64_t limit = std::uint64_t{static_cast<Unsigned>(std::numeric_limits<Int>::max())} + negative;
    if (overflow || value > limit) return fail();
    into = static_cast<Int>(static_cast<Unsigned>(negative ? 0 - value : value));
    return true;
  }

  // A read has failed: every later read fails too.
  bool failed() const { return failed_; }
  // A system read failed; the input ended there.
  bool unreadable() const { return unreadable_; }
  // No more bytes will come (the end of the input or a failed system read).
  bool ended() const { return ended_; }

  Source& source() { return source_; }

 private:
  static bool space(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

  bool fail() {
    failed_ = true;
    return false;
  }

  // Skips white space up to a byte that starts a token; false when the
  // input ended first.
  [[gnu::always_inline]] bool skip_space() {
    for (;;) {
      while (start_ < end_ && space(buffer_[start_])) ++start_;
      if (start_ < end_) return true;
      if (!refill()) return false;
    }
  }

  // Called once every byte in the buffer is used: takes what one system read
  // delivers. False when nothing more will come.
  [[gnu::noinline]] bool refill() {
    start_ = end_ = 0;
    if (ended_) return false;
    const std::ptrdiff_t got = source_.read(buffer_, Size);
    if (got > 0) {
      end_ = static_cast<std::size_t>(got) < Size ? static_cast<std::size_t>(got) : Size;
      return true;
    }
    unreadable_ = got < 0;
    ended_ = true;
    return false;
  }

  Source source_{};
  std::size_t start_ = 0, end_ = 0;  // the bytes not yet used
  bool ended_ = false, failed_ = false, unreadable_ = false;
  char buffer_[Size];
};

// The plain programs' standard input.
using Input = Reader<>;

}  // namespace reader
