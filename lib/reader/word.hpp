// SPDX-License-Identifier: 0BSD
// The word programs' reading of one word through the plain programs' reader
// (reader.hpp), in its buffer and from its source, so that a non-blocking
// standard input is waited on like every other program's. Two forms, each
// exactly what the C library's form takes:
//   - scan_word: fscanf's "%<most>s";
//   - extract_word: `std::istream >> std::setw(most + 1) >> into`.
// Both skip white space as the C locale classes it, then store the bytes up
// to the next white space, the end of the input or `most` bytes, whichever
// comes first (a zero byte or one above 127 is stored like any other), and a
// zero byte after them. The byte that ends a word is left in the input. The
// two differ in one place only: after a word of `most` bytes, the stream
// looks at the byte that follows (a system read when the buffer is used up,
// whose failure it reports with the word), where "%s" stops at once.
// A failed system read ends the input, and the reader's unreadable() tells.
#pragma once

#include <cstddef>

#include "reader.hpp"

namespace reader {

// Skips white space and stores the word after it into `into` (room for
// `most` bytes and the zero byte). Returns the bytes stored: 0 when the input
// ended before a word, and then nothing is stored, as neither form does.
template <class In>
std::size_t scan_word(In& in, char* into, std::size_t most) {
  int next = in.peek();
  while (next >= 0 && In::space(static_cast<char>(next))) {
    in.take();
    next = in.peek();
  }
  if (next < 0) return 0;
  std::size_t stored = 0;
  while (stored < most && next >= 0 && !In::space(static_cast<char>(next))) {
    into[stored++] = static_cast<char>(next);
    in.take();
    if (stored < most) next = in.peek();
  }
  into[stored] = '\0';
  return stored;
}

// As scan_word, and after a word of `most` bytes the next byte is looked at.
template <class In>
std::size_t extract_word(In& in, char* into, std::size_t most) {
  const std::size_t stored = scan_word(in, into, most);
  if (stored == most) in.peek();
  return stored;
}

}  // namespace reader
