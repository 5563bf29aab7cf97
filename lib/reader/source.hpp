// Where the plain programs' readers take their bytes from: any object with
//   std::ptrdiff_t read(char* into, std::size_t size)
// that puts up to `size` bytes at `into` and returns how many, 0 at the end
// of the input, or -1 when the input cannot be read. The reader and
// sortdown's scanner both take such a source; tests hand them bytes in
// pieces of their choosing through the same call.
#pragma once

#include <concepts>
#include <cstddef>

#include "platform.hpp"

namespace reader {

template <class Source>
concept ByteSource = requires(Source& source, char* into, std::size_t size) {
  { source.read(into, size) } -> std::same_as<std::ptrdiff_t>;
};

// A handle of the process, standard input by default. An interrupted read is
// repeated, and a non-blocking handle is waited on until bytes or the end
// come: neither is a failure.
struct Descriptor {
  platform::Handle handle = platform::standard_input;

  std::ptrdiff_t read(char* into, std::size_t size) { return platform::read(handle, into, size); }
};

}  // namespace reader
