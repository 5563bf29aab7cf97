/*
 * Finds where two texts first part and puts it into words: the 1-based byte from first_difference
 * is turned back into an index by describe, which needs the same two texts.
 */
#include "compare.hpp"

#include <algorithm>
#include <cstdio>

namespace judge {
namespace {

std::string byte_text(std::string_view text, std::size_t at, const char* past_end) {
  if (at >= text.size()) return past_end;
  // Where char is signed, a byte such as 0x80 would otherwise widen to a negative int and print as
  // 0xffffff80.
  const unsigned char byte = static_cast<unsigned char>(text[at]);
  char shown[16];
  if (byte > ' ' && byte < 0x7F)
    std::snprintf(shown, sizeof shown, "'%c'", byte);
  else
    std::snprintf(shown, sizeof shown, "0x%02x", byte);
  return shown;
}

}  // namespace

Difference first_difference(std::string_view output, std::string_view answer) {
  const std::size_t common = std::min(output.size(), answer.size());
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(output.begin(), output.begin() + common, answer.begin()).first - output.begin());
  // A text that is a prefix of the other still differs, just past its end: "12" against "123"
  // gives byte 3.
  if (at == common && output.size() == answer.size()) return {};
  // Only newlines before the byte count, so a differing newline belongs to the line it ends.
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(output.begin(), output.begin() + at, '\n'));
  return {false, at + 1, line};
}

std::string describe(const Difference& difference, std::string_view output, std::string_view answer) {
  // Needs a real difference: byte is 0 for equal texts, and the subtraction would wrap.
  const std::size_t at = difference.byte - 1;
  return "byte " + std::to_string(difference.byte) + ", line " + std::to_string(difference.line) + ": expected " +
         byte_text(answer, at, "the end of the output") + ", got " + byte_text(output, at, "the end of the output");
}

}  // namespace judge
