// SPDX-License-Identifier: 0BSD
// The plain programs' output: bytes gathered in a fixed buffer and written
// with the platform's write, so that nothing is allocated, whatever the
// memory limit.
// A program calls flush() where its stream would flush; the bytes and the
// points where they go out are the stream's.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform.hpp"

namespace reader {

// Writes all of `bytes` to `handle`: partial writes are followed by more, an
// interrupted one is repeated and a non-blocking handle waited on. False when
// a write failed.
inline bool write_all(platform::Handle handle, std::string_view bytes) {
  return platform::write_all(handle, bytes.data(), bytes.size());
}

// A program's message on standard error: "<program>: <why>" and a line end,
// in one write.
inline void complain(std::string_view program, std::string_view why) {
  char line[256];
  std::size_t size = 0;
  for (const std::string_view part : {program, std::string_view(": "), why, std::string_view("\n")})
    for (const char c : part)
      if (size < sizeof line) line[size++] = c;
  write_all(platform::standard_error, std::string_view(line, size));
}

template <std::size_t Size = std::size_t{1} << 16>
class Output {
  static_assert(Size >= 32, "room for the longest number");

 public:
  explicit Output(platform::Handle handle = platform::standard_output) : handle_(handle) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(char c) {
    if (used_ == Size) drain();
    buffer_[used_++] = c;
  }

  void put(std::string_view bytes) {
    while (!bytes.empty()) {
      if (used_ == Size) drain();
      const std::size_t part = bytes.size() < Size - used_ ? bytes.size() : Size - used_;
      bytes.copy(buffer_ + used_, part);
      used_ += part;
      bytes.remove_prefix(part);
    }
  }

  // An integer in decimal, as the stream inserts it.
  template <class Int>
  void put_number(Int value) {
    if (Size - used_ < 24) drain();
    used_ = static_cast<std::size_t>(std::to_chars(buffer_ + used_, buffer_ + Size, value).ptr - buffer_);
  }

  // The room left before the buffer must be written out.
  std::size_t room() const { return Size - used_; }
  // Where the next bytes go; a caller that fills `count` of them, at most
  // room(), says so with `advance`.
  char* next() { return buffer_ + used_; }
  void advance(std::size_t count) { used_ += count; }

  // Writes out what is gathered. False once any write has failed: what
  // follows a failed write is dropped.
  bool flush() {
    drain();
    return !failed_;
  }

 private:
  void drain() {
    if (!failed_ && used_ > 0) failed_ = !write_all(handle_, std::string_view(buffer_, used_));
    used_ = 0;
  }

  platform::Handle handle_;
  std::size_t used_ = 0;
  bool failed_ = false;
  char buffer_[Size];
};

}  // namespace reader
