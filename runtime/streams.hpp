// conrt's streams: the buffered standard input and output on raw
// descriptors, one system call per buffer, shared by the API and the stop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace conrt::detail {

constexpr int buffer_size = 256;
constexpr int token_limit = 255;
constexpr std::uint8_t end_marker = 26;  // Ctrl-Z: the end of the input, never consumed
constexpr std::uint8_t last_blank = 32;  // bytes 0..32 other than the marker are blanks
constexpr char line_end[] = {'\r', '\n'};

struct Stream {
  int handle;
  bool console;  // output only: written out at every statement end
  int position;  // next byte in `buffer`
  int end;       // input only: number of valid bytes
  std::uint8_t buffer[buffer_size];
};

extern Stream input;
extern Stream output;
extern Stream messages;  // the run-time error stop's own writer

// One system write of the bytes held; the buffer is empty afterwards. False
// when the write failed or wrote fewer bytes.
bool write_out(Stream& stream);

// Copies bytes into the buffer; a full buffer is written out only when more
// bytes are to follow. False when a write-out failed (for standard output
// error 101 is then pending).
bool put(Stream& stream, const void* bytes, std::size_t count);

}  // namespace conrt::detail
