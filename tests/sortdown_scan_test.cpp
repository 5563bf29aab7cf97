// SPDX-License-Identifier: 0BSD
// sortdown's scanner against the C library's own "%lli" conversion followed
// by a 32-bit range check. Categories: each number form and where its read
// stops (a table); the same texts split at every byte; random texts of
// signs, prefixes, digits of every base, values at the 32- and 64-bit limits
// and junk, delivered in random pieces, compared read by read with the
// library on the values, the stop positions and which read fails first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sortdown_scan.hpp"

namespace {

// The input in pieces of 1 to `most` bytes; a negative `most` gives pieces
// of random sizes up to -most.
struct Pieces {
  const std::string* text;
  std::size_t at = 0;
  long most = 1;
  std::mt19937* random = nullptr;

  std::ptrdiff_t read(char* into, std::size_t room) {
    std::size_t piece = most > 0 ? static_cast<std::size_t>(most) : 1 + (*random)() % static_cast<std::size_t>(-most);
    piece = std::min({piece, room, text->size() - at});
    text->copy(into, piece, at);
    at += piece;
    return static_cast<std::ptrdiff_t>(piece);
  }
};

using Outcome = oracles::ScanOutcome;
using oracles::show;

// Reads until the first failure (that one included).
template <std::size_t size>
std::vector<Outcome> scan(const std::string& text, long most, std::mt19937* random = nullptr) {
  const auto reads = oracles::scan_all<size>(Pieces{&text, 0, most, random}, text.size() + 1);
  EXPECT_LE(reads.size(), text.size() + 1) << "reads that take nothing";
  return reads;
}

std::vector<Outcome> library(const std::string& text) {
  const auto reads = oracles::library_scan(text);
  EXPECT_FALSE(reads.empty()) << "fmemopen failed";
  return reads;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<Outcome> reads;
};

TEST(SortdownScan, FormsAndWhereTheyStop) {
  const std::vector<Case> cases = {
      {"decimal, every blank", " \t\n\v\f\r12 -3 +4", {{true, 12, 8}, {true, -3, 11}, {true, 4, 14}, {false, 0, 14}}},
      {"octal", "010 0777 -017", {{true, 8, 3}, {true, 511, 8}, {true, -15, 13}, {false, 0, 13}}},
      {"hexadecimal", "0x1A 0X1a -0xfF", {{true, 26, 4}, {true, 26, 9}, {true, -255, 15}, {false, 0, 15}}},
      {"08 is 0, then 8", "08", {{true, 0, 1}, {true, 8, 2}, {false, 0, 2}}},
      {"octal stops at 9", "0179", {{true, 15, 3}, {true, 9, 4}, {false, 0, 4}}},
      {"0x and a byte that is no hex digit", "0xg", {{true, 0, 2}, {false, 0, 2}}},
      {"0X at the end", "-0X", {{true, 0, 3}, {false, 0, 3}}},
      {"0x then a blank", "0x 5", {{true, 0, 2}, {true, 5, 4}, {false, 0, 4}}},
      {"only the first 0 starts hex", "00x5", {{true, 0, 2}, {false, 0, 2}}},
      {"lone sign", "- 5", {{false, 0, 1}}},
      {"sign at the end", "7 +", {{true, 7, 1}, {false, 0, 3}}},
      {"+-", "+-5", {{false, 0, 1}}},
      {"-+", "-+5", {{false, 0, 1}}},
      {"tail", "12abc", {{true, 12, 2}, {false, 0, 2}}},
      {"32-bit extremes", "2147483647 -2147483648", {{true, INT_MAX, 10}, {true, INT_MIN, 22}, {false, 0, 22}}},
      {"hexadecimal extremes", "0x7fffffff -0x80000000", {{true, INT_MAX, 10}, {true, INT_MIN, 22}, {false, 0, 22}}},
      {"octal extremes", "017777777777 -020000000000", {{true, INT_MAX, 12}, {true, INT_MIN, 26}, {false, 0, 26}}},
      {"just above 32 bits", "2147483648", {{false, 0, 10}}},
      {"just below 32 bits", "-2147483649", {{false, 0, 11}}},
      {"hexadecimal above 32 bits", "0x80000000", {{false, 0, 10}}},
      {"beyond 64 bits", "99999999999999999999 1", {{false, 0, 20}}},
      {"zeros before a value", "000000000000000000000000000017", {{true, 15, 30}, {false, 0, 30}}},
      {"hex zeros before a value", "0x0000000000000000000000ff", {{true, 255, 26}, {false, 0, 26}}},
      {"byte above 127", "5\x80", {{true, 5, 1}, {false, 0, 1}}},
      {"zero byte",
       std::string("5\0"
                   "6",
                   3),
       {{true, 5, 1}, {false, 0, 1}}},
      {"empty", "", {{false, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show(scan<65536>(c.text, 1 << 20)), show(c.reads));
    EXPECT_EQ(show(library(c.text)), show(c.reads)) << "the library reads it otherwise";
  }
}

// Every text of the table read one byte at a time and through a buffer of a
// few bytes: a token split at each of its bytes reads the same.
TEST(SortdownScan, SplitAtEveryByte) {
  for (const char* text : {"0x1A 08 -0X", "  +2147483647 -0x80000000 2147483648", "0179 - 5", "0x 0xg 00x5"}) {
    SCOPED_TRACE(text);
    const auto whole = show(library(text));
    EXPECT_EQ(show(scan<65536>(text, 1)), whole);
    EXPECT_EQ(show(scan<3>(text, 1 << 20)), whole);
    EXPECT_EQ(show(scan<1>(text, 1 << 20)), whole);
  }
}

// A random text of tokens built from the pieces where the forms differ.
std::string random_text(std::mt19937& random) {
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  static const std::vector<std::string> blanks = {" ", "\t", "\n", "\v", "\f", "\r", "  \n", ""};
  static const std::vector<std::string> signs = {"", "", "", "", "", "-", "+", "-", "+-", "-+", "--"};
  static const std::vector<std::string> prefixes = {"", "", "0", "0x", "0X", "00", "0x0", "000000000000"};
  static const std::vector<std::string> alphabets = {"0123456789", "01234567", "0123456789abcdefABCDEF", "89", "0"};
  static const std::vector<std::string> limits = {"2147483647",
                                                  "2147483648",
                                                  "2147483649",
                                                  "4294967295",
                                                  "4294967296",
                                                  "9223372036854775807",
                                                  "9223372036854775808",
                                                  "18446744073709551615",
                                                  "18446744073709551616",
                                                  "7fffffff",
                                                  "80000000",
                                                  "ffffffff",
                                                  "100000000",
                                                  "7fffffffffffffff",
                                                  "8000000000000000",
                                                  "ffffffffffffffff",
                                                  "10000000000000000",
                                                  "17777777777",
                                                  "20000000000",
                                                  "37777777777",
                                                  "777777777777777777777",
                                                  "1777777777777777777777"};
  static const std::vector<std::string> junk = {"",  "",  "",  "",  "",  "",  "",  "",  "",     "x",
                                                "X", "g", "z", "8", "9", "-", "+", ".", "\x80", std::string(1, '\0')};
  std::string text;
  const int tokens = static_cast<int>(random() % 8);
  for (int t = 0; t < tokens; ++t) {
    text += pick(blanks) + pick(signs) + pick(prefixes);
    if (random() % 6 == 0) {
      text += pick(limits);
    } else {
      const std::string digits = pick(alphabets);
      const int length = static_cast<int>(random() % 5 == 0 ? random() % 40 : random() % 6);
      for (int i = 0; i < length; ++i) text += digits[random() % digits.size()];
    }
    text += pick(junk);
  }
  if (random() % 2) text += pick(blanks);
  return text;
}

// "0x" or "0X" with no hexadecimal digit after it.
bool bare_hex_prefix(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '0' && (text[i + 1] | 0x20) == 'x' &&
        (i + 2 == text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
      return true;
  return false;
}

TEST(SortdownScan, RandomTextsInRandomPiecesAgreeWithTheLibrary) {
  std::mt19937 random(20261220);
  int values = 0, range_failures = 0, other_failures = 0, bare_prefixes = 0;
  for (int round = 0; round < 40000; ++round) {
    const std::string text = random_text(random);
    const auto expected = library(text);
    const long most = -static_cast<long>(1 + random() % (random() % 2 ? 3 : 64));
    const auto got = round % 3 == 0 ? scan<5>(text, most, &random) : scan<65536>(text, most, &random);
    if (got != expected) {
      ADD_FAILURE() << "text [" << text << "]\n  scanner " << show(got) << "\n  library " << show(expected);
      return;
    }
    values += static_cast<int>(expected.size()) - 1;
    if (bare_hex_prefix(text)) ++bare_prefixes;
    // A failed read that took digits met a value outside 32 bits.
    const std::uint64_t before = expected.size() > 1 ? expected[expected.size() - 2].stop : 0;
    const std::string failed_read = text.substr(before, expected.back().stop - before);
    if (failed_read.find_first_of("0123456789") != std::string::npos) {
      ++range_failures;
    } else {
      ++other_failures;
    }
  }
  // The random texts reach every outcome often.
  EXPECT_GT(values, 25000);
  EXPECT_GT(range_failures, 4000);
  EXPECT_GT(other_failures, 20000);
  EXPECT_GT(bare_prefixes, 4000);
}

}  // namespace
