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
//     into the value as they come, eight at a time where they can be.
// A failed system read (EINTR is retried, EAGAIN waited on) ends the input like its end does,
// and is remembered, so that the program can report it.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace reader {

// A source of bytes: read(2) on a descriptor, standard input by default.
struct Descriptor {
  int fd = 0;

  // The number of bytes read, 0 at the end of the input, -1 when the system
  // read failed. An interrupted read is repeated, and a non-blocking
  // descriptor is waited on until bytes or the end come: neither is a failure.
  std::ptrdiff_t read(char* into, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(fd, into, size);
      if (got >= 0) return static_cast<std::ptrdiff_t>(got);
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, -1);
      } else if (errno != EINTR) {
        return -1;
      }
    }
  }
};

// `Source` is anything with Descriptor's read; `Size` is the buffer's size.
template <class Source = Descriptor, std::size_t Size = std::size_t{1} << 16>
class Reader {
  static_assert(Size > 0);
  static_assert(std::endian::native == std::endian::little, "eight bytes are taken as one word, the first lowest");

 public:
  Reader() = default;
  explicit Reader(Source source) : source_(std::move(source)) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads one token into `into`; false, with `into` unchanged, when the read
  // failed. Inlined where it is called, for a token that lies wholly in the
  // buffer with the byte after it; the rest goes out of line.
  template <std::signed_integral Int>
    requires(sizeof(Int) <= sizeof(std::uint64_t))
  [[gnu::always_inline]] inline bool read(Int& into) {
    if (failed_) return false;
    const char* at = buffer_ + start_;
    while (space(*at)) ++at;
    const char* const end = buffer_ + end_;
    const char* const token = at;
    const bool negative = *at == '-';
    at += *at == '-' || *at == '+';
    const char* const digits = at;
    std::uint64_t value = 0;
    at = take_digits(at, value);
    if (at == end) {  // more may follow: the token is read again as it comes
      start_ = static_cast<std::size_t>(token - buffer_);
      return read_across(into);
    }
    start_ = static_cast<std::size_t>(at - buffer_);
    if (at == digits) return fail();
    return store(negative, value, into);
  }

  // A read has failed: every later read fails too.
  bool failed() const { return failed_; }
  // A system read failed; the input ended there.
  bool unreadable() const { return unreadable_; }
  // No more bytes will come (the end of the input or a failed system read).
  bool ended() const { return ended_; }

  Source& source() { return source_; }

  // Byte by byte, for the word reads (word.hpp): the next byte, not taken,
  // or -1 when no more will come; one system read when the buffer is used up.
  int peek() {
    if (start_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[start_]);
  }
  // Takes the byte that peek() gave.
  void take() { ++start_; }

  // White space as the C locale classes it: blank, \t \n \v \f \r.
  static bool space(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

 private:
  // A read whose white space or token runs to the buffer's end: refills as
  // it goes.
  template <class Int>
  [[gnu::noinline]] bool read_across(Int& into) {
    const char* at = buffer_ + start_;
    for (;;) {
      while (space(*at)) ++at;
      if (at != buffer_ + end_) break;
      if (!refill()) return fail();
      at = buffer_;
    }
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    std::uint64_t value = 0;
    bool digits = false;
    for (;;) {  // the digits, across refills while they run to the buffer's end
      const char* const first = at;
      at = take_digits(at, value);
      digits |= at != first;
      if (at != buffer_ + end_) break;  // a byte that ends the token has come
      if (!refill()) break;             // the input ended with the token
      at = buffer_;
    }
    start_ = static_cast<std::size_t>(at - buffer_);
    if (!digits) return fail();
    // A token cut off by a failed system read is not read: the stream fails
    // there as well.
    if (unreadable_) return fail();
    return store(negative, value, into);
  }

  // Stores the token's value, or fails when it does not fit the type.
  template <class Int>
  [[gnu::always_inline]] bool store(bool negative, std::uint64_t value, Int& into) {
    using Unsigned = std::make_unsigned_t<Int>;
    const std::uint64_t limit = std::uint64_t{static_cast<Unsigned>(std::numeric_limits<Int>::max())} + negative;
    if (value > limit) return fail();
    into = static_cast<Int>(static_cast<Unsigned>(negative ? 0 - value : value));
    return true;
  }

  // Ten times a value past `most` and one more digit is too large for any
  // type read, and may not fit 64 bits: the value is held at `too_large`
  // from there, however many digits follow.
  static constexpr std::uint64_t too_large = std::numeric_limits<std::uint64_t>::max(), most = (too_large - 9) / 10;

  // Takes the decimal digits from `at` into `value`; returns where they
  // stop. A lone digit is taken at once; longer runs eight bytes at a time,
  // their count of leading digits found without a loop, so that tokens of
  // varying length cost no mispredicted branch; one at a time once the value
  // is large. The zero byte after the buffer's bytes is not a digit.
  static const char* take_digits(const char* at, std::uint64_t& value) {
    if (!digit(at[0])) return at;
    if (!digit(at[1])) {
      append(value, static_cast<unsigned char>(at[0]) - unsigned{'0'});
      return at + 1;
    }
    constexpr std::uint64_t small = 10'000'000'000;  // times 10^8, plus eight digits, still fits
    while (value < small) {
      std::uint64_t chunk;
      std::memcpy(&chunk, at, 8);
      const std::uint64_t others = not_digits(chunk);
      if (others == 0) {
        value = value * 100'000'000 + value_of_eight(chunk);
        at += 8;
        continue;
      }
      const int count = std::countr_zero(others) / 8;  // the digits before the first other byte
      if (count == 0) return at;
      const std::uint64_t zeros = 0x3030303030303030;
      const std::uint64_t padded = chunk << (64 - 8 * count) | zeros >> (8 * count);  // "0...0" and the digits
      value = value * powers_of_ten[count] + value_of_eight(padded);
      return at + count;
    }
    for (; digit(*at); ++at) append(value, static_cast<unsigned char>(*at) - unsigned{'0'});
    return at;
  }

  static bool digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'} < 10; }

  static void append(std::uint64_t& value, unsigned digit) { value = value > most ? too_large : value * 10 + digit; }

  static constexpr std::uint64_t powers_of_ten[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

  // A byte that is not 0x00 for each of the eight bytes that is not a
  // decimal digit. A carry from one byte into the next comes only from a
  // byte that is not a digit, and changes only the bytes after it.
  static std::uint64_t not_digits(std::uint64_t chunk) {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0, six = 0x0606060606060606;
    return ((chunk & high) | (((chunk + six) & high) >> 4)) ^ 0x3333333333333333;
  }

  // The value of eight decimal digits, the first in the lowest byte: pairs,
  // then quads, then all eight.
  static std::uint64_t value_of_eight(std::uint64_t chunk) {
    chunk -= 0x3030303030303030;
    chunk = chunk * 10 + (chunk >> 8);
    constexpr std::uint64_t mask = 0x000000FF000000FF, mul1 = 100 + (1000000ULL << 32), mul2 = 1 + (10000ULL << 32);
    return ((chunk & mask) * mul1 + ((chunk >> 16) & mask) * mul2) >> 32;
  }

  bool fail() {
    failed_ = true;
    return false;
  }

  // Called once every byte in the buffer is used: takes what one system read
  // delivers. False when nothing more will come.
  [[gnu::noinline]] bool refill() {
    start_ = end_ = 0;
    if (!ended_) {
      const std::ptrdiff_t got = source_.read(buffer_, Size);
      if (got > 0) end_ = static_cast<std::size_t>(got) < Size ? static_cast<std::size_t>(got) : Size;
      unreadable_ = got < 0;
      ended_ = got <= 0;
    }
    buffer_[end_] = '\0';
    return end_ > 0;
  }

  // After the bytes read comes a zero byte, neither white space nor part of
  // a token, so that the loops stop there without a bounds test; eight bytes
  // looked at together that reach past the end hold it too. The rest of the
  // room lets them be looked at.
  static constexpr std::size_t stop = 8;

  Source source_{};
  std::size_t start_ = 0, end_ = 0;  // the bytes not yet used
  bool ended_ = false, failed_ = false, unreadable_ = false;
  char buffer_[Size + stop] = {};
};

// The plain programs' standard input.
using Input = Reader<>;

}  // namespace reader
