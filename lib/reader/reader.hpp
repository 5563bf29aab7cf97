// SPDX-License-Identifier: 0BSD
// The plain programs' reading of integer tokens: exactly what `std::cin >> x`
// gives for a signed integer type, without the stream. Bytes come as each read
// of standard input delivers them into a fixed buffer and are parsed in memory.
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
// A failed read of the source (source.hpp) ends the input like its end does,
// and is remembered, so that the program can report it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "config.hpp"
#include "digit_words.hpp"
#include "number_bytes.hpp"
#include "source.hpp"

namespace reader {

// `Source` is where the bytes come from; `Size` is the buffer's size.
template <class Source = Descriptor, std::size_t Size = std::size_t{1} << 16>
class Reader {
  static_assert(is_byte_source<Source>, "a source has std::ptrdiff_t read(char*, std::size_t)");
  static_assert(Size > 0);

 public:
  Reader() = default;
  explicit Reader(Source source) : source_(std::move(source)) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads one token into `into`; false, with `into` unchanged, when the read
  // failed. Inlined where it is called, for a token that lies wholly in the
  // buffer with the byte after it; the rest goes out of line.
  template <class Int>
  PLATFORM_ALWAYS_INLINE bool read(Int& into) {
    static_assert(std::is_integral_v<Int> && std::is_signed_v<Int> && sizeof(Int) <= sizeof(std::uint64_t),
                  "reads a signed integer of up to 64 bits");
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

  // Four tokens of one digit each, each followed by a blank, as the cells of
  // a grid of 0 and 1 stand: the eight bytes "d d d d " taken in one look.
  // White space before them is skipped (as a read skips it first); the four
  // values are stored and true returned only when the eight bytes lie in the
  // buffer and have that form; otherwise nothing is read and the caller
  // reads the cells one by one.
  template <class Int>
  PLATFORM_ALWAYS_INLINE bool read_four_lone_digits(Int* into) {
    if (failed_) return false;
    const char* at = buffer_ + start_;
    while (space(*at)) ++at;
    start_ = static_cast<std::size_t>(at - buffer_);
    if (buffer_ + end_ - at < 8) return false;
    // Bytes in 16-bit lanes, the first in the lowest: each lane's low byte
    // must be a digit and its high byte a blank.
    constexpr std::uint64_t lanes = 0x0001000100010001, low = lanes * 0xFF, tops = lanes * 0x8000;
    const std::uint64_t chunk = digit_words::load(at), bytes = chunk & low;
    const bool blanks = (chunk & ~low) == lanes * 0x2000;
    const bool digits =
        (((bytes | tops) - lanes * '0') & tops) == tops && ((bytes + lanes * 0x46) & lanes * 0x180) == 0;
    if (!(blanks & digits)) return false;
    const std::uint64_t values = bytes - lanes * '0';
    into[0] = static_cast<Int>(values & 0xFF);
    into[1] = static_cast<Int>((values >> 16) & 0xFF);
    into[2] = static_cast<Int>((values >> 32) & 0xFF);
    into[3] = static_cast<Int>(values >> 48);
    start_ += 8;
    return true;
  }

  // A read has failed: every later read fails too.
  bool failed() const { return failed_; }
  // A system read failed; the input ended there.
  bool unreadable() const { return unreadable_; }

  Source& source() { return source_; }

  // Byte by byte, for the word reads (word.hpp): the next byte, not taken,
  // or -1 when no more will come; one system read when the buffer is used up.
  int peek() {
    if (start_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[start_]);
  }
  // Takes the byte that peek() gave.
  void take() { ++start_; }

  // White space as the C locale classes it (number_bytes.hpp).
  static bool space(char c) { return number_bytes::is_space(static_cast<unsigned char>(c)); }

 private:
  // A read whose white space or token runs to the buffer's end: refills as
  // it goes.
  template <class Int>
  PLATFORM_NOINLINE bool read_across(Int& into) {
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
      // The next bytes start the buffer again, also when there are none: the
      // bytes past the end are not the input's (a system read may have
      // written there before it found the end, as a text-mode read does at a
      // Ctrl-Z byte).
      const bool more = refill();
      at = buffer_;
      if (!more) break;  // the input ended with the token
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
  PLATFORM_ALWAYS_INLINE bool store(bool negative, std::uint64_t value, Int& into) {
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
  // stop. A lone digit is taken here, in the caller's code; longer runs out
  // of line, so that the lone digit's path saves no registers for the word
  // work (sharing one function with it made crossgrid up to 40 % slower on a
  // grid of zeros).
  static const char* take_digits(const char* at, std::uint64_t& value) {
    if (!digit(at[0])) return at;
    if (!digit(at[1])) {
      append(value, static_cast<unsigned char>(at[0]) - unsigned{'0'});
      return at + 1;
    }
    const Run run = take_digit_run(at, value);
    value = run.value;
    return run.end;
  }

  // Where a run of digits ends and the value with them: returned in
  // registers, so that the caller's value need not pass through memory.
  struct Run {
    const char* end;
    std::uint64_t value;
  };

  // A run of two digits or more: eight bytes at a time, their count of
  // leading digits found without a loop; one at a time once the value is
  // large. The zero byte after the buffer's bytes is not a digit. A word of
  // eight digits is told apart first, so that the count is taken only of a
  // word that holds a byte of another kind: clang put a choice of 8 into the
  // count's chain where one expression gave both.
  PLATFORM_NOINLINE static Run take_digit_run(const char* at, std::uint64_t value) {
    constexpr std::uint64_t small = 10'000'000'000;  // times 10^8, plus eight digits, still fits
    while (value < small) {
      const std::uint64_t chunk = digit_words::load(at);
      const std::uint64_t others = digit_words::non_digits(chunk);
      if (others == 0) {
        value = value * powers_of_ten[8] + digit_words::value_of_digits(chunk, 8);
        at += 8;
        continue;
      }
      const int count = platform::trailing_zeros(others) / 8;
      if (count == 0) return {at, value};
      value = value * powers_of_ten[count] + digit_words::value_of_digits(chunk, count);
      return {at + count, value};
    }
    for (; digit(*at); ++at) append(value, static_cast<unsigned char>(*at) - unsigned{'0'});
    return {at, value};
  }

  static bool digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'} < 10; }

  static void append(std::uint64_t& value, unsigned digit) { value = value > most ? too_large : value * 10 + digit; }

  static constexpr std::uint64_t powers_of_ten[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

  bool fail() {
    failed_ = true;
    return false;
  }

  // Called once every byte in the buffer is used: takes what one system read
  // delivers. False when nothing more will come.
  PLATFORM_NOINLINE bool refill() {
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
