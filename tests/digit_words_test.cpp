// SPDX-License-Identifier: 0BSD
// The eight-bytes-at-a-time digit routine against a plain byte-at-a-time one.
// Categories: the load puts the first byte lowest on this machine's byte
// order; each byte judged a digit or not on its own, for every byte value at
// every position; the count and the value of the digits that open a word, on
// random words (digits favoured, and the bytes next to them in the code
// table) and on the edge words (all nines, all zeros, a run of each length).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digit_words.hpp"

namespace {

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

int plain_leading_digits(const std::uint8_t* bytes) {
  int count = 0;
  while (count < 8 && is_digit(bytes[count])) ++count;
  return count;
}

std::uint32_t plain_value(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (bytes[i] - '0');
  return value;
}

// The word routine on `bytes` against the plain one: the count, each byte's
// verdict, and the value of every leading run the count allows.
void expect_as_plain(const std::uint8_t* bytes) {
  const std::uint64_t word = digit_words::load(bytes);
  const int count = plain_leading_digits(bytes);
  ASSERT_EQ(digit_words::leading_digits(word), count);
  const std::uint64_t others = digit_words::non_digits(word);
  for (int i = 0; i < 8; ++i) ASSERT_EQ((others >> (8 * i + 7)) & 1, is_digit(bytes[i]) ? 0u : 1u) << "byte " << i;
  for (int take = 1; take <= count; ++take)
    ASSERT_EQ(digit_words::value_of_digits(word, take), plain_value(bytes, take)) << take;
}

std::string shown(const std::uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < 8; ++i) text += std::to_string(bytes[i]) + " ";
  return text;
}

TEST(DigitWords, TheFirstByteIsTheLowest) {
  const std::uint8_t bytes[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(digit_words::load(bytes), 0xEFCDAB8967452301u);
  // At every alignment.
  std::uint8_t area[16];
  for (int shift = 0; shift < 8; ++shift) {
    std::memset(area, 0, sizeof area);
    std::memcpy(area + shift, bytes, 8);
    EXPECT_EQ(digit_words::load(area + shift), 0xEFCDAB8967452301u) << shift;
  }
}

TEST(DigitWords, EveryByteValueAtEveryPosition) {
  for (const std::uint8_t fill : {std::uint8_t{'9'}, std::uint8_t{'0'}, std::uint8_t{'5'}}) {
    for (int position = 0; position < 8; ++position) {
      for (int c = 0; c < 256; ++c) {
        std::uint8_t bytes[8];
        std::memset(bytes, fill, sizeof bytes);
        bytes[position] = static_cast<std::uint8_t>(c);
        SCOPED_TRACE(shown(bytes));
        expect_as_plain(bytes);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(DigitWords, EdgeWords) {
  const std::vector<std::string> table = {
      "99999999",
      "00000000",
      "12345678",
      "90000000",
      "00000009",
      "9999999/",
      "9999999:",
      "/9999999",
      ":0000000",
      "0000000\x80",
      "9999999\xFF",
      "\xB0\xB9\xB0\xB9\xB0\xB9\xB0\xB9",
      "\x30\x31\x32\x33\x34\x35\x36\xB7",
      std::string("1\0"
                  "2345678",
                  8),
      "        ",
      "1 2 3 4 ",
      "\x1A"
      "1234567",
  };
  for (const auto& text : table) {
    SCOPED_TRACE(text);
    expect_as_plain(reinterpret_cast<const std::uint8_t*>(text.data()));
  }
  // A run of each length, of nines then of zeros, ended by each byte next to
  // the digits.
  for (int run = 0; run <= 8; ++run)
    for (const char digit : {'9', '0'})
      for (const char end : {'/', ':', ' ', '\0'}) {
        std::string text = std::string(static_cast<std::size_t>(run), digit) + std::string(8, end);
        SCOPED_TRACE(text);
        expect_as_plain(reinterpret_cast<const std::uint8_t*>(text.data()));
      }
}

// Digits more often than not; the others any byte, often one next to the
// digits in the code table or a digit with its top bit set, where a word
// test could slip.
std::uint8_t random_byte(std::mt19937_64& random) {
  static const std::uint8_t near[] = {'/', ':', '0' + 0x80, '9' + 0x80, 0x80, 0xFF, 0x00, ' ', 0x1A, '0' ^ 0x40};
  switch (random() % 8) {
    case 0: return static_cast<std::uint8_t>(random());
    case 1: return near[random() % sizeof near];
    default: return static_cast<std::uint8_t>('0' + random() % 10);
  }
}

TEST(DigitWords, RandomWords) {
  std::mt19937_64 random(2026);
  int counts[9] = {};
  for (int round = 0; round < 1000000; ++round) {
    std::uint8_t bytes[8];
    const int run = static_cast<int>(random() % 9);  // a run of digits, then random bytes
    for (int i = 0; i < 8; ++i)
      bytes[i] = i < run ? static_cast<std::uint8_t>('0' + random() % 10) : random_byte(random);
    SCOPED_TRACE(shown(bytes));
    expect_as_plain(bytes);
    if (::testing::Test::HasFatalFailure()) return;
    ++counts[plain_leading_digits(bytes)];
  }
  // Every count from 0 to 8 came often.
  for (int count = 0; count <= 8; ++count) EXPECT_GT(counts[count], 20000) << count;
}

}  // namespace
