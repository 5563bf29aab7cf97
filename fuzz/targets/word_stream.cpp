// SPDX-License-Identifier: 0BSD
// The word programs' reads (scan_word, extract_word) against the C library's
// "%<most>s" and the stream's word extraction with setw, on the same bytes in
// the same pieces, some cut by a failing system read.
// Input: a configuration byte (bits 0-2 the reader's buffer size, bits 3-5
// the width, bit 6 a failing system read), a byte whose low 5 bits count the
// piece-size bytes that follow and whose top 3 bits place the failing read
// counted back from the end, the piece-size bytes, then the text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.hpp"
#include "word_reads.hpp"

namespace {

constexpr std::size_t buffer_sizes[] = {1, 2, 3, 5, 8, 64, 4096, std::size_t{1} << 16};
// The programs' widths, and small ones that words fill often.
constexpr std::size_t widths[] = {1, 2, 3, 4, 7, 8, 100, 104};

std::string show(const std::vector<oracles::WordStep>& steps) {
  std::ostringstream s;
  for (const auto& step : steps) {
    oracles::PrintTo(step, &s);
    s << "; ";
  }
  return s.str();
}

template <std::size_t Size>
void compare(const oracles::Script& script, std::size_t most, const std::string& text) {
  const auto where = [&] {
    return "text " + fuzz::quoted(text) + ", buffer " + std::to_string(Size) + ", width " + std::to_string(most) +
           ", " + std::to_string(script.pieces.size()) + " pieces, failing read " +
           (script.fails_at == oracles::never ? "none" : std::to_string(script.fails_at));
  };
  for (const bool as_stream : {false, true}) {
    bool library_asked = false;
    const std::vector<oracles::WordStep> expected = as_stream ? oracles::stream_words(script, most, &library_asked)
                                                              : oracles::scanf_words(script, most, &library_asked);
    const oracles::ReaderWords got = oracles::reader_words<Size>(script, most, as_stream);
    const char* const form = as_stream ? "the stream's extraction" : "\"%s\"";
    if (got.steps != expected)
      fuzz::differ("the reader and the C library read the word otherwise",
                   where() + " (" + form + ")\n  reader  " + show(got.steps) + "\n  library " + show(expected));
    if (got.overran) fuzz::differ("a byte stored past the word", where());
    if (got.asked_after_end) fuzz::differ("the reader read on after the input ended", where());
    if (got.piece_too_large) fuzz::differ("a piece larger than the buffer (the target's own fault)", where());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::PiecedInput input(data, size);
  const std::uint8_t config = input.config;
  const std::string& text = input.text;
  const std::size_t size_index = config & 7u;
  // Pieces up to the C library's own buffer, so that it takes each in one read.
  const std::size_t buffer = buffer_sizes[size_index] < 4096 ? buffer_sizes[size_index] : 4096;

  oracles::Script script{fuzz::cut(text, input.sizes, buffer > 64 ? 16 : 1, buffer)};
  if (config & 64u) script.fails_at = input.failing_piece(script.pieces.size());
  const std::size_t most = widths[config >> 3 & 7u];
  fuzz::with_buffer_size<buffer_sizes>(size_index,
                                       [&]<std::size_t buffer_size>() { compare<buffer_size>(script, most, text); });
  return 0;
}
