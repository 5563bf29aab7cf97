// SPDX-License-Identifier: 0BSD
// How the in-process fuzz targets read their input: a few leading control
// bytes that pick the buffer size, the piece sizes and the widths, then the
// text itself. Short inputs are fine: a missing control byte reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Calls `run.template operator()<sizes[index]>()`: a buffer size picked by
// the input, for code that takes it as a template argument.
template <const auto& sizes, class Run>
void with_buffer_size(std::size_t index, Run&& run) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((I == index ? run.template operator()<sizes[I]>() : void()), ...);
  }
  (std::make_index_sequence<std::size(sizes)>{});
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next control byte, 0 once the input is used up.
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  // The next `count` bytes, fewer when the input ends first.
  std::string bytes(std::size_t count) {
    const std::size_t n = count < size_ - at_ ? count : size_ - at_;
    std::string taken(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return taken;
  }

  // Every byte not yet taken.
  std::string rest() { return bytes(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The input of the targets that read a text in pieces: a configuration
// byte, a byte whose low 5 bits count the piece-size bytes that follow and
// whose top 3 bits place a failing system read counted back from the end,
// the piece-size bytes, then the text.
struct PiecedInput {
  std::uint8_t config;
  std::uint8_t layout;
  std::string sizes;
  std::string text;

  PiecedInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    config = input.byte();
    layout = input.byte();
    sizes = input.bytes(layout & 31u);
    text = input.rest();
  }

  // Which of `pieces` pieces the failing read takes the place of: counted
  // back from the end, the first when there are too few.
  std::size_t failing_piece(std::size_t pieces) const {
    const std::size_t back = layout >> 5;
    return back < pieces ? pieces - back : 0;
  }
};

// The text cut into pieces whose sizes cycle through `sizes` (each byte
// taken as 1 + byte * scale, at most `most`); one piece of up to `most`
// bytes at a time when `sizes` is empty.
inline std::vector<std::string> cut(const std::string& text, const std::string& sizes, std::size_t scale,
                                    std::size_t most) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0, i = 0; at < text.size(); ++i) {
    std::size_t size = sizes.empty() ? most : 1 + static_cast<std::uint8_t>(sizes[i % sizes.size()]) * scale;
    if (size > most) size = most;
    if (size > text.size() - at) size = text.size() - at;
    pieces.push_back(text.substr(at, size));
    at += size;
  }
  return pieces;
}

// Stops the run at the first difference, with the text that shows it: the
// fuzzer keeps the input.
[[noreturn]] inline void differ(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// A printable rendering of bytes for the reports: escapes for the others.
inline std::string quoted(const std::string& text) {
  std::string s = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && b != '"' && b != '\\') {
      s += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", b);
      s += escape;
    }
  }
  return s + "\"";
}

}  // namespace fuzz
