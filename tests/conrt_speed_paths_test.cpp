// SPDX-License-Identifier: 0BSD
// conrt's fast paths against plain byte-by-byte references.
// Categories: the 16-byte digit run of a token, in-process, on random bytes
// (every byte value, digits favoured) against a byte-by-byte count and value;
// and end to end, plain decimal tokens (the inline path of
// read_int) of every length with and without a sign, laid out so that every
// token starts at every offset of the 256-byte buffer, echoed through
// write_int (whose inline paths then write at every offset of its buffer),
// with the system calls counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expect.hpp"
#include "number_text.hpp"
#include "target.hpp"

namespace {

using conrt::detail::decimal_digits;

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Bytes that are digits more often than not; the others any byte, often one
// next to the digits in the code table or a digit with its top bit set, where
// a word-at-a-time test could slip.
std::uint8_t random_byte(std::mt19937& random) {
  static const std::uint8_t near[] = {'/', ':', '0' + 0x80, '9' + 0x80, 0x80, 0xFF, 0x00, ' ', 0x1A, '0' ^ 0x40};
  switch (random() % 8) {
    case 0: return static_cast<std::uint8_t>(random());
    case 1: return near[random() % sizeof near];
    default: return static_cast<std::uint8_t>('0' + random() % 10);
  }
}

TEST(DecimalDigits, CountAndValueAgreeWithByteByByteOnRandomBytes) {
  std::mt19937 random(2026);
  for (int round = 0; round < 2000000; ++round) {
    std::uint8_t bytes[16];
    // A run of digits of a random length, then random bytes.
    const int run = static_cast<int>(random() % 17);
    for (int i = 0; i < 16; ++i)
      bytes[i] = i < run ? static_cast<std::uint8_t>('0' + random() % 10) : random_byte(random);
    int count = 0;
    while (count < 16 && is_digit(bytes[count])) ++count;
    std::uint64_t magnitude = 77;
    ASSERT_EQ(decimal_digits(bytes, &magnitude), count) << round;
    if (count >= 1 && count <= 10) {
      std::uint64_t value = 0;
      for (int i = 0; i < count; ++i) value = value * 10 + (bytes[i] - '0');
      ASSERT_EQ(magnitude, value) << round;
    }
  }
}

// A plain decimal token by the token syntax, step by step: a sign, digits,
// the magnitude against its limit.
std::optional<std::int32_t> literal_decimal(const std::string& token) {
  std::size_t at = token[0] == '+' || token[0] == '-';
  const bool negative = token[0] == '-';
  if (at == token.size()) return std::nullopt;
  std::uint64_t magnitude = 0;  // held at 2^40 at most: a digit more cannot overflow it
  for (; at < token.size(); ++at) {
    if (!is_digit(static_cast<std::uint8_t>(token[at]))) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<unsigned>(token[at] - '0');
    if (magnitude > (std::uint64_t{1} << 40)) magnitude = std::uint64_t{1} << 40;
  }
  if (magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
  const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

// A plain decimal token of 1 to 13 digits (zeros in front now and then), one
// in three signed; values of every length, single digits and the limits
// often. A token of more than ten digits or beyond a limit goes the long way.
std::string random_decimal(std::mt19937& random) {
  std::string digits;
  switch (random() % 6) {
    case 0: digits = std::to_string(random() % 10); break;
    case 1:
      digits = std::vector<std::string>{"2147483647", "2147483648", "999999999", "1000000000"}[random() % 4];
      break;
    case 2:
      digits = std::string(random() % 4, '0') + std::to_string(random() % (random() % 2 ? 100000 : 4294967296));
      break;
    default: digits = std::to_string(static_cast<std::uint32_t>(random()) >> (random() % 32));
  }
  const std::string sign = std::vector<std::string>{"", "", "", "", "-", "+"}[random() % 6];
  return sign + digits;
}

// The tokens fixture reads a count and that many tokens and writes each value
// on a line of its own.
TEST(ReadIntInline, PlainDecimalsAtEveryBufferOffsetAgreeWithTheSyntax) {
  std::mt19937 random(31);
  const std::string blanks = std::string(" \t\r\n\f\v\0\x01\x1f", 9);
  const char* no_count = harness::failing_calls_unavailable(harness::fixture("tokens"), {.fail_call = 1});
  const bool counts_calls = no_count == nullptr;
  for (int shift = 0; shift < 256; ++shift) {
    for (int layout = 0; layout < 3; ++layout) {
      SCOPED_TRACE("shift " + std::to_string(shift) + ", layout " + std::to_string(layout));
      std::vector<std::string> tokens;
      std::string out;
      while (tokens.size() < 120) {
        const std::string token = random_decimal(random);
        const auto value = literal_decimal(token);
        if (!value) continue;  // a refused token ends the run; the last one below
        tokens.push_back(token);
        out += std::to_string(*value) + "\r\n";
      }
      // The count, then `shift` blanks, so that each token lands at another
      // offset of the buffer in each run; single blanks between the tokens
      // (as a grid has them), or runs of blanks.
      std::string input = std::to_string(tokens.size() + 1) + std::string(static_cast<std::size_t>(shift) + 1, ' ');
      for (const auto& token : tokens) {
        input += token;
        const std::size_t gap = layout == 0 ? 1 : 1 + random() % (layout == 1 ? 3 : 20);
        for (std::size_t i = 0; i < gap; ++i) input += layout == 0 ? ' ' : blanks[random() % blanks.size()];
      }
      // The last token: one that may be refused, at the very end of the
      // input or followed by a line end.
      const std::string last = random() % 2 ? random_decimal(random) : std::string(random() % 13 + 1, '9');
      const auto last_value = literal_decimal(last);
      if (last_value) out += std::to_string(*last_value) + "\r\n";
      input += last;
      const bool line_end = random() % 2;
      if (line_end) input += "\n";
      const auto result = harness::run(harness::fixture("tokens"), input, {.fail_call = 1000000});
      harness::expect_checked(result, out, last_value ? 0 : 106, -1);
      // One read per 256 bytes, and one more when the last token runs up to
      // the end of the input (to find that it ends there); one write per 256
      // bytes of output.
      const int reads = static_cast<int>((input.size() + 255) / 256) + (line_end ? 0 : 1);
      const int writes = static_cast<int>((out.size() + 255) / 256);
      if (last_value && counts_calls) {
        EXPECT_EQ(result.io_calls, reads + writes);
      }
    }
  }
  // The answers are checked everywhere, the calls where they can be counted.
  SKIP_ON_TARGET(!counts_calls, std::string("the call counts: ") + (no_count ? no_count : ""));
}

}  // namespace
