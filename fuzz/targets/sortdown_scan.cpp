// SPDX-License-Identifier: 0BSD
// sortdown's scanner against the C library's "%lli" conversion and a 32-bit
// range check, on the same bytes delivered in pieces. Input: a configuration
// byte (bits 0-2 the scanner's buffer size), a byte whose low 5 bits count
// the piece-size bytes that follow, the piece-size bytes, then the text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.hpp"
#include "sortdown_scan.hpp"

namespace {

constexpr std::size_t buffer_sizes[] = {1, 2, 3, 5, 8, 16, 64, std::size_t{1} << 16};

// The scanner's source: the pieces one per read, never more than the room.
struct Pieces {
  const std::vector<std::string>* pieces;
  std::size_t next = 0;

  std::ptrdiff_t read(char* into, std::size_t room) {
    if (next == pieces->size()) return 0;
    const std::string& piece = (*pieces)[next++];
    if (piece.size() > room) fuzz::differ("a piece larger than the room (the target's own fault)", piece);
    piece.copy(into, room);
    return static_cast<std::ptrdiff_t>(piece.size());
  }
};

template <std::size_t Size>
void compare(const std::string& text, const std::string& sizes) {
  const std::vector<std::string> pieces = fuzz::cut(text, sizes, Size > 64 ? 16 : 1, Size);
  const auto expected = oracles::library_scan(text);
  const auto got = oracles::scan_all<Size>(Pieces{&pieces}, text.size() + 1);
  if (expected.empty()) fuzz::differ("fmemopen failed", fuzz::quoted(text));
  if (got != expected)
    fuzz::differ("the scanner and the library read otherwise",
                 "text " + fuzz::quoted(text) + ", buffer " + std::to_string(Size) + ", " +
                     std::to_string(pieces.size()) + " pieces\n  scanner " + oracles::show(got) + "\n  library " +
                     oracles::show(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::PiecedInput input(data, size);
  fuzz::with_buffer_size<buffer_sizes>(
      input.config & 7u, [&]<std::size_t buffer_size>() { compare<buffer_size>(input.text, input.sizes); });
  return 0;
}
