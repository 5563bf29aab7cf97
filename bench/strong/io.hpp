// SPDX-License-Identifier: 0BSD
// What the strong rivals share: all of standard input read into memory with
// read(2), a hand-written integer parser over it, and one output buffer
// written with write(2) at the end. They read valid input only: no checks
// beyond the end of the input.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace strong {

// The most bytes one read(2) or write(2) moves: all there is, or with
// STRONG_CHUNK=256 as few as the checked runtime moves, so that such a
// rival pays the system calls of that runtime's 256-byte buffers.
#ifdef STRONG_CHUNK
constexpr std::size_t most_per_call = STRONG_CHUNK;
#else
constexpr std::size_t most_per_call = ~std::size_t{0};
#endif

// All of standard input, followed by bytes that are neither white space nor
// part of a number, so that the parser stops there without a bounds test and
// may look eight bytes ahead.
class Input {
 public:
  Input() {
    // A regular file is read into a buffer of its size plus the stop bytes; a
    // pipe into one that doubles as it fills. Neither is zeroed first.
    struct stat file;
    std::size_t capacity = std::size_t{1} << 20;
    if (::fstat(0, &file) == 0 && S_ISREG(file.st_mode)) capacity = static_cast<std::size_t>(file.st_size) + stop + 1;
    char* buffer = static_cast<char*>(std::malloc(capacity));
    std::size_t size = 0;
    for (;;) {
      if (capacity - size <= stop) buffer = static_cast<char*>(std::realloc(buffer, capacity *= 2));
      if (buffer == nullptr) std::_Exit(1);
      const ssize_t got = ::read(0, buffer + size, std::min(most_per_call, capacity - size - stop));
      if (got <= 0) break;
      size += static_cast<std::size_t>(got);
    }
    std::memset(buffer + size, '!', stop);
    buffer_ = buffer;
    at_ = buffer;
    end_ = buffer + size;
  }
  ~Input() { std::free(buffer_); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The next integer token: white space, an optional sign, decimal digits,
  // eight at a time while eight follow. Past the end of the input it yields
  // 0. Accumulated modulo 2^64.
  std::int64_t next() {
    while (static_cast<unsigned char>(*at_) <= ' ') ++at_;
    bool negative = false;
    if (*at_ == '-' || *at_ == '+') negative = *at_++ == '-';
    std::uint64_t value = 0;
    for (std::uint64_t chunk; std::memcpy(&chunk, at_, 8), eight_digits(chunk); at_ += 8)
      value = value * 100000000 + value_of_eight(chunk);
    for (unsigned digit; (digit = static_cast<unsigned char>(*at_) - '0') < 10; ++at_) value = value * 10 + digit;
    return static_cast<std::int64_t>(negative ? 0 - value : value);
  }

  // Discards the rest of the current line, its line feed included.
  void skip_line() {
    const void* feed = std::memchr(at_, '\n', static_cast<std::size_t>(end_ - at_));
    at_ = feed ? static_cast<const char*>(feed) + 1 : end_;
  }

 private:
  static constexpr std::size_t stop = 8;  // bytes after the input

  // Whether the eight bytes, first in the lowest, are all decimal digits.
  static bool eight_digits(std::uint64_t chunk) {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0, six = 0x0606060606060606;
    return ((chunk & high) | (((chunk + six) & high) >> 4)) == 0x3333333333333333;
  }

  // The value of eight decimal digits, the first in the lowest byte: pairs,
  // then quads, then all eight combined by multiplication.
  static std::uint64_t value_of_eight(std::uint64_t chunk) {
    chunk -= 0x3030303030303030;
    chunk = chunk * 10 + (chunk >> 8);
    constexpr std::uint64_t mask = 0x000000FF000000FF, mul1 = 100 + (1000000ULL << 32), mul2 = 1 + (10000ULL << 32);
    return ((chunk & mask) * mul1 + ((chunk >> 16) & mask) * mul2) >> 32;
  }

  char* buffer_;
  const char* at_;
  const char* end_;
};

// The whole output, written once at the end. Every put makes room for its
// longest form first, so the writes themselves go through a plain pointer.
class Output {
 public:
  explicit Output(std::size_t expected)
      : size_(expected + room_most), buffer_(static_cast<char*>(std::malloc(size_))), at_(buffer_) {
    if (buffer_ == nullptr) std::_Exit(1);
  }

  void put(char c) {
    room();
    *at_++ = c;
  }

  void put(const char* text) {
    for (; *text != '\0'; ++text) put(*text);
  }

  void put(std::uint64_t value) {
    room();
    if (value < 10) {
      *at_++ = static_cast<char>('0' + value);
      return;
    }
    // Two digits a step from a table, written from the right.
    const int length = digit_count(value);
    char* last = at_ + length;
    at_ = last;
    while (value >= 100) {
      const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
      value /= 100;
      *--last = pairs[pair + 1];
      *--last = pairs[pair];
    }
    if (value >= 10) {
      *--last = pairs[value * 2 + 1];
      *--last = pairs[value * 2];
    } else {
      *--last = static_cast<char>('0' + value);
    }
  }

  void put(std::int64_t value) {
    if (value < 0) put('-');
    put(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  }

  ~Output() {
    const char* at = buffer_;
    std::size_t left = static_cast<std::size_t>(at_ - at);
    while (left > 0) {
      const ssize_t put = ::write(1, at, std::min(most_per_call, left));
      if (put <= 0) std::_Exit(1);
      at += put;
      left -= static_cast<std::size_t>(put);
    }
    std::free(buffer_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

 private:
  static constexpr std::size_t room_most = 24;  // a sign and 20 digits fit
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  static int digit_count(std::uint64_t value) {
    int length = 1;
    for (; value >= 10000; value /= 10000) length += 4;
    return length + (value >= 10) + (value >= 100) + (value >= 1000);
  }

  void room() {
    if (static_cast<std::size_t>(buffer_ + size_ - at_) >= room_most) return;
    const std::size_t used = static_cast<std::size_t>(at_ - buffer_);
    size_ *= 2;
    buffer_ = static_cast<char*>(std::realloc(buffer_, size_));
    if (buffer_ == nullptr) std::_Exit(1);
    at_ = buffer_ + used;
  }

  std::size_t size_;
  char* buffer_;  // not zeroed: only the written part is touched
  char* at_;
};

// Sorts unsigned keys ascending. Keys are taken relative to the smallest.
// When their spread needs at most three 11-bit digits, least significant
// digit first: one pass counts every digit, each digit one scattering pass.
// Wider keys are first spread by their top 11 bits, one scattering pass,
// and each of the 2048 buckets, small enough for the cache, is then sorted
// with std::sort.
inline void radix_sort(std::vector<std::uint64_t>& key) {
  const std::size_t n = key.size();
  if (n < 2) return;
  std::uint64_t low = key[0], high = key[0];
  for (const std::uint64_t k : key) {
    low = k < low ? k : low;
    high = k > high ? k : high;
  }
  constexpr int bits = 11, most = (64 + bits - 1) / bits;
  constexpr std::uint64_t mask = (1u << bits) - 1;
  int digits = 0;
  while (digits < most && ((high - low) >> (digits * bits)) != 0) ++digits;
  std::vector<std::uint64_t> spare(n);
  if (digits > 3) {
    const int shift = std::bit_width(high - low) - bits;
    std::vector<std::uint32_t> start(mask + 2);
    for (const std::uint64_t k : key) ++start[((k - low) >> shift) + 1];
    for (std::uint64_t b = 0; b <= mask; ++b) start[b + 1] += start[b];
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (const std::uint64_t k : key) spare[next[(k - low) >> shift]++] = k;
    for (std::uint64_t b = 0; b <= mask; ++b) std::sort(spare.begin() + start[b], spare.begin() + start[b + 1]);
    key.swap(spare);
    return;
  }
  std::vector<std::uint32_t> start(static_cast<std::size_t>(digits) * (mask + 1));
  for (const std::uint64_t k : key)
    for (int d = 0; d < digits; ++d) ++start[d * (mask + 1) + (((k - low) >> (d * bits)) & mask)];
  for (int d = 0; d < digits; ++d) {
    std::uint32_t* const first = start.data() + d * (mask + 1);
    std::uint32_t sum = 0;
    for (std::uint64_t b = 0; b <= mask; ++b) {
      const std::uint32_t count = first[b];
      first[b] = sum;
      sum += count;
    }
    const int shift = d * bits;
    for (const std::uint64_t k : key) spare[first[((k - low) >> shift) & mask]++] = k;
    key.swap(spare);
  }
}

}  // namespace strong
