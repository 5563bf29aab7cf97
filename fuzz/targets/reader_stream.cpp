// SPDX-License-Identifier: 0BSD
// The plain programs' reader against stream extraction (`std::istream >>`)
// on the same bytes in the same pieces, some cut by a failing system read.
// Input: a configuration byte (bits 0-2 and 6 the reader's buffer size, bits
// 3-4 the widths read: 16, 32 or 64 bits or a mix, bit 5 a failing system
// read),
// a byte whose low 5 bits count the piece-size bytes that follow and whose
// top 3 bits place the failing read counted back from the end, the
// piece-size bytes, then the text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.hpp"
#include "stream_reads.hpp"

namespace {

// Sizes around the eight-byte words the reader takes digits in, and its own.
constexpr std::size_t buffer_sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 64, 100, 4096, std::size_t{1} << 16};

std::string show(const std::vector<oracles::Outcome>& outcomes) {
  std::ostringstream s;
  for (const auto& o : outcomes) {
    oracles::PrintTo(o, &s);
    s << "; ";
  }
  return s.str();
}

template <std::size_t Size>
void compare(const oracles::Script& script, const std::vector<int>& widths, const std::string& text) {
  bool bad = false;
  const std::vector<oracles::Outcome> expected = oracles::stream_reads(script, widths, &bad);
  const oracles::ReaderReads got = oracles::reader_reads<Size>(script, widths);
  // Built only for the report: the run is at an end then.
  const auto where = [&] {
    return "text " + fuzz::quoted(text) + ", buffer " + std::to_string(Size) + ", " +
           std::to_string(script.pieces.size()) + " pieces, failing read " +
           (script.fails_at == oracles::never ? "none" : std::to_string(script.fails_at));
  };
  if (got.outcomes != expected)
    fuzz::differ("the reader and the stream read otherwise",
                 where() + "\n  reader " + show(got.outcomes) + "\n  stream " + show(expected));
  if (got.unreadable != bad) fuzz::differ("the reader's unreadable flag is not the stream's bad bit", where());
  if (got.changed_on_failure) fuzz::differ("a failed read changed its variable", where());
  if (got.asked_after_end) fuzz::differ("the reader read on after the input ended", where());
  if (got.failed_flag_wrong) fuzz::differ("failed() disagrees with the last read", where());
  if (got.piece_too_large) fuzz::differ("a piece larger than the buffer (the target's own fault)", where());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::PiecedInput input(data, size);
  const std::uint8_t config = input.config, layout = input.layout;
  const std::string& text = input.text;
  const std::size_t size_index = (config & 7u) | (config >> 3 & 8u);
  const std::size_t buffer = buffer_sizes[size_index];

  oracles::Script script{fuzz::cut(text, input.sizes, buffer > 64 ? 16 : 1, buffer)};
  if (config & 32u) script.fails_at = input.failing_piece(script.pieces.size());
  // Enough reads to take every token, and one more past the end or the
  // first failure. A mix of widths follows a small generator seeded by the
  // control bytes.
  std::vector<int> widths(text.size() + 2, static_cast<int>((config >> 3) & 3u));
  std::uint32_t mix = config * 0x9E3779B9u + layout;
  for (int& w : widths) {
    if (w != 3) continue;
    mix = mix * 1664525u + 1013904223u;
    w = static_cast<int>((mix >> 24) % 3);
  }
  fuzz::with_buffer_size<buffer_sizes>(size_index,
                                       [&]<std::size_t buffer_size>() { compare<buffer_size>(script, widths, text); });
  return 0;
}
