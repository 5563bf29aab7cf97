// SPDX-License-Identifier: 0BSD
// conrt's number text in-process: the token conversion and the decimal
// formatting as pure functions.
// Categories: every token form with its value; the limits at each base;
// failing forms; the fast conversion against a plain step-by-step reference
// of the token syntax on random tokens; decimal text at every length boundary
// and against std::to_string on random values; and end to end, random tokens
// with random blanks between them read through the runtime's buffers (so
// that tokens fall across every refill point) against that reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cases/conrt_tokens.hpp"
#include "conrt_text.hpp"
#include "expect.hpp"
#include "number_text.hpp"

namespace {

std::optional<std::int32_t> parse(const std::string& token) {
  std::int32_t value = 12345;
  const bool ok = conrt::detail::parse_int(reinterpret_cast<const std::uint8_t*>(token.data()),
                                           static_cast<int>(token.size()), &value);
  if (!ok) {
    EXPECT_EQ(value, 12345) << "a failed conversion stored something: " << token;
    return std::nullopt;
  }
  return value;
}

using oracles::literal_parse;

TEST(ParseInt, EveryFormAndTheLimitsOfEachBase) {
  for (const auto& [token, value] : conrt_tokens::values()) {
    SCOPED_TRACE(token);
    EXPECT_EQ(parse(token), std::optional<std::int32_t>(value));
  }
}

TEST(ParseInt, FailingForms) {
  for (const auto& token : conrt_tokens::refused()) {
    SCOPED_TRACE(token);
    EXPECT_EQ(parse(token), std::nullopt);
  }
  // A blank inside is no part of a token: refused as a whole.
  EXPECT_EQ(parse("$ 1"), std::nullopt);
}

// Random tokens built from the pieces of the syntax, so that most are near a
// form that converts: a sign, a prefix, digits (often a limit of the base
// written out, or a stray byte), with leading zeros up to the 255-byte limit.
std::string random_token(std::mt19937& random) {
  auto pick = [&](const std::vector<std::string>& choices) { return choices[random() % choices.size()]; };
  std::string token = pick({"", "", "", "+", "-", "--"});
  const std::string prefix = pick({"", "", "", "$", "%", "&", "0x", "0X", "x"});
  token += prefix;
  if (random() % 4 == 0) token += std::string(random() % 240, '0');
  if (random() % 3 == 0) {
    token += pick({"2147483647", "2147483648", "2147483649", "4294967295", "4294967296", "FFFFFFFF", "100000000",
                   "7FFFFFFF", "80000000", "37777777777", "40000000000", std::string(32, '1'), std::string(33, '1'),
                   "9999999999", "1000000000"});
  } else {
    const std::string alphabet = random() % 2 ? "0123456789" : "0123456789abcdefABCDEF01234567xX-+.$/:@Gg";
    const std::size_t length = random() % 12;
    for (std::size_t i = 0; i < length; ++i) token += alphabet[random() % alphabet.size()];
  }
  if (token.empty()) token = "0";
  if (token.size() > 255) token.resize(255);
  return token;
}

TEST(ParseInt, AgreesWithTheSyntaxStepByStepOnRandomTokens) {
  std::mt19937 random(20261220);
  int converted = 0, refused = 0;
  for (int i = 0; i < 400000; ++i) {
    const std::string token = random_token(random);
    const auto expected = literal_parse(token);
    ASSERT_EQ(parse(token), expected) << token;
    ++(expected ? converted : refused);
  }
  // Both outcomes are common, so both paths of the conversion were taken.
  EXPECT_GT(converted, 50000);
  EXPECT_GT(refused, 50000);
}

std::string formatted(std::int32_t value) {
  char area[conrt::detail::decimal_limit];
  char* const end = area + sizeof area;
  char* const start = conrt::detail::format_decimal(value, end);
  EXPECT_EQ(end - start, conrt::detail::decimal_length(value)) << value;
  return std::string(start, end);
}

TEST(FormatDecimal, EveryLengthBoundary) {
  std::vector<std::int32_t> table = {0, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (std::int64_t power = 1; power <= 1000000000; power *= 10)
    for (std::int64_t v : {power - 1, power, power + 1, -power + 1, -power, -power - 1})
      table.push_back(static_cast<std::int32_t>(v));
  for (const auto value : table) EXPECT_EQ(formatted(value), std::to_string(value));
  EXPECT_EQ(formatted(INT32_MIN), "-2147483648");
}

TEST(FormatDecimal, AgreesWithTheLibraryOnRandomValues) {
  std::mt19937 random(7);
  for (int i = 0; i < 1000000; ++i) {
    // Values of every length: a random 32-bit pattern shifted right by 0..31.
    const auto value =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(random()) >> (random() % 32)) * (random() % 2 ? 1 : -1);
    ASSERT_EQ(formatted(value), std::to_string(value));
  }
}

}  // namespace

namespace {

// The tokens fixture echoes each token it reads on a line of its own; a
// refused token stops it with 106 before anything more is written.
TEST(ReadInt, AgreesWithTheSyntaxStepByStepThroughTheBuffers) {
  std::mt19937 random(99);
  const std::string blanks = std::string(" \t\r\n\f\v\0\x01\x1f", 9);
  for (int run = 0; run < 300; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::vector<std::string> tokens;
    std::string out;
    while (tokens.size() < 150) {
      const std::string token = random_token(random);
      const auto value = literal_parse(token);
      if (!value) continue;
      tokens.push_back(token);
      out += std::to_string(*value) + "\r\n";
    }
    // The last token may be refused: often one at a limit, or a digit run
    // with a byte next to the digits in the code table.
    std::string last = random_token(random);
    if (random() % 2) {
      last = std::vector<std::string>{"", "+", "-"}[random() % 3] + std::string(random() % 3, '0') +
             std::vector<std::string>{"2147483647", "2147483648", "2147483649", "4294967296", "9999999999",
                                      "12/",        "12:",        "/1",         ":1",         "1:2"}[random() % 10];
    }
    const auto last_value = literal_parse(last);
    if (last_value) out += std::to_string(*last_value) + "\r\n";
    tokens.push_back(last);
    std::string input = std::to_string(tokens.size());
    for (const auto& token : tokens) {
      const std::size_t gap = 1 + (random() % 8 == 0 ? random() % 300 : random() % 3);
      for (std::size_t i = 0; i < gap; ++i) input += blanks[random() % blanks.size()];
      input += token;
    }
    if (random() % 2) input += "\n";
    harness::expect_checked(harness::run(harness::fixture("tokens"), input), out, last_value ? 0 : 106, -1);
  }
}

}  // namespace
