// SPDX-License-Identifier: 0BSD
// The streams and the API: buffers, refill and write-out, the read and write
// operations, and the process start and normal end.
#include <cstdlib>
#include <cstring>

#include "conrt.hpp"
#include "number_text.hpp"
#include "platform.hpp"
#include "stop.hpp"
#include "streams.hpp"

namespace conrt {

namespace detail {

std::uint16_t pending = 0;

Stream input{platform::standard_input, false, 0, 0, {}};
Stream output{platform::standard_output, false, 0, 0, {}};
Stream messages{platform::standard_output, false, 0, 0, {}};

bool write_out(Stream& stream) {
  const int held = stream.position;
  stream.position = 0;
  return held == 0 || platform::write_once(stream.handle, stream.buffer, static_cast<std::size_t>(held)) == held;
}

bool put(Stream& stream, const void* bytes, std::size_t count) {
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  if (count <= static_cast<std::size_t>(buffer_size - stream.position)) {
    // The usual case, a number or a few bytes that fit: a short copy loop
    // beats a call of memcpy here.
    BufferByte* to = stream.buffer + stream.position;
    for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<BufferByte>(from[i]);
    stream.position += static_cast<int>(count);
    return true;
  }
  while (count > 0) {
    if (stream.position == buffer_size && !write_out(stream)) {
      if (&stream == &output) pending = 101;
      return false;
    }
    const std::size_t room = static_cast<std::size_t>(buffer_size - stream.position);
    const std::size_t part = count < room ? count : room;
    std::memcpy(stream.buffer + stream.position, from, part);
    stream.position += static_cast<int>(part);
    from += part;
    count -= part;
  }
  return true;
}

}  // namespace detail

namespace {

using namespace detail;

// ---- Input ----

// One system read into the emptied buffer, every time the buffer is used up:
// an end of the input is asked about again at the next refill, so a terminal
// can go on after an end of file typed at it.
void refill() {
  input.position = 0;
  input.end = 0;
  const std::ptrdiff_t got = platform::read(input.handle, input.buffer, buffer_size);
  if (got >= 0) {
    input.end = static_cast<int>(got);  // 0: the input is at its end
  } else {
    pending = platform::read_error();
  }
}

// True when a byte stands at the reading position (refilling if needed).
bool available() {
  if (input.position < input.end) return true;
  refill();
  return input.position < input.end;
}

std::uint8_t current() { return bytes_of(input)[input.position]; }

bool is_token_byte(std::uint8_t c) { return c > last_blank; }

// A token that runs up to the end of the buffer: collected into an area of
// its own across refills. `length` bytes of it are at `start`.
PLATFORM_NOINLINE void read_split_token(std::int32_t& destination, const std::uint8_t* start, int length) {
  std::uint8_t token[token_limit];
  std::memcpy(token, start, static_cast<std::size_t>(length));
  input.position = input.end;
  while (length < token_limit && available() && is_token_byte(current()))
    token[length++] = bytes_of(input)[input.position++];
  if (pending != 0) return;
  if (!parse_int(token, length, &destination)) refuse_token(destination);
}

// ---- Output ----

void write_out_output() {
  if (!write_out(output)) pending = 101;
}

void put_blanks(Stream& stream, std::int64_t count) {
  static constexpr char blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (count > 0) {
    const std::int64_t part = count < 32 ? count : 32;
    if (!put(stream, blanks, static_cast<std::size_t>(part))) return;
    count -= part;
  }
}

// The general path of a write: blanks for the width, then the text, writing
// the buffer out as it fills. Kept out of line so the fast paths stay leaves.
PLATFORM_NOINLINE void put_padded(std::int32_t width, const char* text, int length) {
  if (width > length) put_blanks(output, static_cast<std::int64_t>(width) - length);
  put(output, text, static_cast<std::size_t>(length));
}

// ---- Process start and normal end ----

// The normal end writes standard output out; output lost there is reported
// through the exit status, as a write statement's failure would be.
void normal_end() {
  if (!write_out(output)) platform::exit_now(101);
}

struct Startup {
  Startup() {
    platform::use_binary(input.handle);
    platform::use_binary(output.handle);
    output.console = messages.console = platform::is_console(output.handle);
    prepare_stop();
    // A reader that has gone, or a file past its size limit, makes a failed
    // write rather than the end of the process.
    platform::keep_running_on_write_failures();
    std::atexit(normal_end);
  }
};
const Startup startup;

}  // namespace

namespace detail {

void read_int_in_full(std::int32_t& destination) {
  destination = 0;
  if (pending != 0) return;
  // Blanks are skipped with a pointer of its own, refilling whenever the
  // buffer is used up.
  const std::uint8_t* const buffer = bytes_of(input);
  const std::uint8_t* start = buffer + input.position;
  const std::uint8_t* end = buffer + input.end;
  for (;;) {
    while (start < end && !is_token_byte(*start) && *start != end_marker) ++start;
    input.position = static_cast<int>(start - buffer);
    if (start < end) break;
    if (!available()) return;  // the end of the input: an empty token
    start = buffer;
    end = buffer + input.end;
  }
  if (*start == end_marker) return;  // an empty token
  // The token: whole in the buffer, or running up to its end, when it is
  // collected across refills.
  const int room = input.end - input.position;
  const int most = room < token_limit ? room : token_limit;
  int length = 1;
  while (length < most && is_token_byte(start[length])) ++length;
  if (length == room && length < token_limit) return read_split_token(destination, start, length);
  input.position += length;
  if (!parse_int(start, length, &destination)) refuse_token(destination);
}

}  // namespace detail

void read_ln() {
  if (pending != 0 || !available() || current() == end_marker) return;
  for (;;) {
    const std::uint8_t c = bytes_of(input)[input.position++];
    if (c == '\n' || !available() || current() == end_marker) return;
    if (c == '\r') {
      if (current() == '\n') ++input.position;
      return;
    }
  }
}

namespace detail {

void write_int_in_full(std::int32_t value, std::int32_t width) {
  if (pending != 0) return;
  char area[decimal_limit];
  char* const end = area + sizeof area;
  put_padded(width, format_decimal(value, end), decimal_length(value));
}

void write_char_in_full(char byte, std::int32_t width) {
  if (pending != 0) return;
  put_padded(width, &byte, 1);
}

void write_out_console() {
  if (pending == 0) write_out_output();
}

}  // namespace detail

void write_str(std::string_view text, std::int32_t width) {
  if (pending != 0) return;
  if (text.size() > token_limit) text = text.substr(0, token_limit);
  put_padded(width, text.data(), static_cast<int>(text.size()));
}

void write_ln() {
  if (pending != 0) return;
  if (put(output, line_end, sizeof line_end) && output.console) write_out_output();
}

}  // namespace conrt
