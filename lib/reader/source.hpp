// SPDX-License-Identifier: 0BSD
// Where the plain programs' readers take their bytes from: any object with
//   std::ptrdiff_t read(char* into, std::size_t size)
// that puts up to `size` bytes at `into` and returns how many, 0 at the end
// of the input, or -1 when the input cannot be read. The reader and
// sortdown's scanner both take such a source; tests hand them bytes in
// pieces of their choosing through the same call.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform.hpp"

namespace reader {

// True for a type with that call; the reader and the scanner assert it.
template <class Source>
using ReadResult = decltype(std::declval<Source&>().read(std::declval<char*>(), std::size_t{}));
template <class Source, class = void>
constexpr bool is_byte_source = false;
template <class Source>
constexpr bool is_byte_source<Source, std::enable_if_t<std::is_same_v<ReadResult<Source>, std::ptrdiff_t>>> = true;

// A handle of the process, standard input by default. An interrupted read is
// repeated, and a non-blocking handle is waited on until bytes or the end
// come: neither is a failure.
struct Descriptor {
  platform::Handle handle = platform::standard_input;

  std::ptrdiff_t read(char* into, std::size_t size) { return platform::read(handle, into, size); }
};

}  // namespace reader
