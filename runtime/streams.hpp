// SPDX-License-Identifier: 0BSD
// conrt's streams: the buffered standard input and output on raw
// descriptors, one system call per buffer, shared by the API and the stop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conrt.hpp"

namespace conrt::detail {

constexpr char line_end[] = {'\r', '\n'};

extern Stream messages;  // the run-time error stop's own writer

// One system write of the bytes held; the buffer is empty afterwards. False
// when the write failed or wrote fewer bytes.
bool write_out(Stream& stream);

// Copies bytes into the buffer; a full buffer is written out only when more
// bytes are to follow. False when a write-out failed (for standard output
// error 101 is then pending).
bool put(Stream& stream, const void* bytes, std::size_t count);

}  // namespace conrt::detail
