// SPDX-License-Identifier: 0BSD
#include "compare.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace judge {
namespace {

// Finds the first place where an output and its answer part, and words it as one line for a
// verdict. Two comparisons work on strings held in memory; the other two pull both files through
// ByteStream, one byte at a time, so neither is held whole. Throughout, -1 stands for the end of a
// side, which lets a side that ends early differ from the other like an unequal byte. Text taken
// from the files goes through byte_text or shown before it enters a message.
constexpr const char* past_end = "the end of the output";

// One byte as describe shows it; -1 for the end of the text.
std::string byte_text(int byte) {
  // The space falls to the hexadecimal form, as 0x20, since '%c' would show it as a blank between
  // quotes.
  if (byte < 0) return past_end;
  char text[16];
  if (byte > ' ' && byte < 0x7F)
    std::snprintf(text, sizeof text, "'%c'", byte);
  else
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(byte));
  return text;
}

int byte_at(std::string_view text, std::size_t at) {
  // The cast keeps byte 0xFF at 255; as a signed char it would be -1, the mark for the end.
  return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
}

std::string difference_text(std::size_t byte, std::size_t line, int expected, int got) {
  return "byte " + std::to_string(byte) + ", line " + std::to_string(line) + ": expected " + byte_text(expected) +
         ", got " + byte_text(got);
}

// The range from tab to CR takes in LF, VT and FF. The end mark -1 is not white, so a run of white
// space stops at the end of a stream.
bool white(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

int folded(int byte, bool case_sensitive) {
  return !case_sensitive && byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}

constexpr std::size_t shown_token_bytes = 40;

// A token or a run of white space as the verdict shows it: its first bytes,
// escaped and quoted, "..." after when it goes on.
struct Excerpt {
  std::string start;
  bool longer = false;
  void add(int byte) {
    // The limit counts raw bytes, before escaping: a token of 41 bytes keeps 40 and sets longer,
    // and 40 newlines show as 80 characters.
    if (start.size() < shown_token_bytes)
      start += static_cast<char>(byte);
    else
      longer = true;
  }
  std::string text() const { return '"' + shown(start) + (longer ? "\"..." : "\""); }
};

// Reads one side of a token comparison: the bytes, and the line it is on.
struct Side {
  ByteStream& stream;
  std::size_t line = 1;
  int get() {
    const int byte = stream.get();
    if (byte == '\n') ++line;
    return byte;
  }
  // The run of white space from here: all of it read, its first bytes kept.
  Excerpt white_run() {
    Excerpt run;
    while (white(stream.peek())) run.add(get());
    return run;
  }
};

// Reads the rest of a token whose start has been compared, for its excerpt.
void finish_token(Side& side, Excerpt& excerpt) {
  while (!excerpt.longer && side.stream.peek() >= 0 && !white(side.stream.peek())) excerpt.add(side.get());
}

std::string token_place(std::size_t token, std::size_t line) {
  return "token " + std::to_string(token) + ", line " + std::to_string(line);
}

}  // namespace

Difference first_difference(std::string_view output, std::string_view answer) {
  // std::mismatch gets only the shared length, or it would read past a shorter answer.
  const std::size_t common = std::min(output.size(), answer.size());
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(output.begin(), output.begin() + common, answer.begin()).first - output.begin());
  if (at == common && output.size() == answer.size()) return {};
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(output.begin(), output.begin() + at, '\n'));
  return {false, at + 1, line};
}

std::string describe(const Difference& difference, std::string_view output, std::string_view answer) {
  const std::size_t at = difference.byte - 1;
  return difference_text(difference.byte, difference.line, byte_at(answer, at), byte_at(output, at));
}

bool ByteStream::refill() {
  for (;;) {
    // pread takes its own offset and leaves the descriptor's position alone, so reading starts at
    // byte 0 wherever earlier writes left that position.
    const ssize_t got = pread(fd_, buffer_, sizeof buffer_, static_cast<off_t>(offset_));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    offset_ += static_cast<std::uint64_t>(got);
    at_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }
}

Comparison compare_exact(int output_fd, int answer_fd) {
  ByteStream output(output_fd), answer(answer_fd);
  std::size_t byte = 1, line = 1;
  for (;; ++byte) {
    const int got = output.get(), expected = answer.get();
    // The test for a difference comes before the test for the end: past it both bytes are equal,
    // so a negative one means both sides ended together.
    if (got != expected) return {false, difference_text(byte, line, expected, got)};
    if (got < 0) return {};
    if (got == '\n') ++line;
  }
}

Comparison compare_tokens(int output_fd, int answer_fd, const TokenRules& rules) {
  ByteStream output_stream(output_fd), answer_stream(answer_fd);
  Side output{output_stream}, answer{answer_stream};
  for (std::size_t token = 1;; ++token) {
    // Taken before the white space is read, so a difference in it is reported at the line where
    // the run begins; token_line is taken after it, where the token begins.
    const std::size_t line = output.line;
    const Excerpt output_space = output.white_run(), answer_space = answer.white_run();
    if (rules.space_change_sensitive &&
        (output_space.start != answer_space.start || output_space.longer || answer_space.longer)) {
      const std::string where =
          token == 1 ? "white space at the start" : "white space after token " + std::to_string(token - 1);
      return {false, where + ", line " + std::to_string(line) + ": expected " + answer_space.text() + ", got " +
                         output_space.text()};
    }
    // When just one side has ended, the loop below finds the difference, and that side's empty
    // excerpt is shown as past_end.
    if (output.stream.peek() < 0 && answer.stream.peek() < 0) return {};
    const std::size_t token_line = output.line;
    Excerpt got, expected;
    bool alike = true;
    for (;;) {
      // The white space that ends a token is only peeked at, so it stays for the next white_run.
      // With "12" against "123", the third step has a = -1 and b = '3', and the tokens differ.
      const int a = output.stream.peek() < 0 || white(output.stream.peek()) ? -1 : output.get();
      const int b = answer.stream.peek() < 0 || white(answer.stream.peek()) ? -1 : answer.get();
      if (a < 0 && b < 0) break;
      if (a >= 0) got.add(a);
      if (b >= 0) expected.add(b);
      if (a < 0 || b < 0 || folded(a, rules.case_sensitive) != folded(b, rules.case_sensitive)) {
        alike = false;
        break;
      }
    }
    if (alike) continue;
    finish_token(output, got);
    finish_token(answer, expected);
    const auto text = [](const Excerpt& excerpt) { return excerpt.start.empty() ? past_end : excerpt.text(); };
    return {false, token_place(token, token_line) + ": expected " + text(expected) + ", got " + text(got)};
  }
}

std::string shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Escaping the backslash too keeps a real newline, shown as \n, apart from a backslash
    // followed by an n, shown as \\n.
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= ' ' && byte < 0x7F) {
      out += c;
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    }
  }
  return out;
}

}  // namespace judge
