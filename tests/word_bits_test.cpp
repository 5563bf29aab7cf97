// SPDX-License-Identifier: 0BSD
// The platform layer's word operations against the standard library's own
// (C++20's <bit>, which the shipped code cannot use), both the compiler's
// built-ins and the portable fallback: on every single bit, every run of low
// ones, and random words of every width; the byte order against the bytes in
// memory; the sums and differences that tell their overflow against exact
// arithmetic in a wider type, at the limits and at random.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "word_bits.hpp"

namespace {

std::vector<std::uint64_t> sample_words() {
  std::vector<std::uint64_t> words = {0, 1, ~std::uint64_t{0}, std::uint64_t{1} << 63};
  for (int bit = 0; bit < 64; ++bit) {
    words.push_back(std::uint64_t{1} << bit);
    words.push_back((std::uint64_t{1} << bit) - 1);
    words.push_back(~std::uint64_t{0} << bit);
  }
  std::mt19937_64 random(25);
  for (int round = 0; round < 20000; ++round) words.push_back(random() >> (random() % 64));
  return words;
}

TEST(WordBits, CountsAsTheStandardLibrary) {
  for (const std::uint64_t word : sample_words()) {
    SCOPED_TRACE(word);
    ASSERT_EQ(platform::bit_width(word), static_cast<int>(std::bit_width(word)));
    ASSERT_EQ(platform::portable::bit_width(word), static_cast<int>(std::bit_width(word)));
    ASSERT_EQ(platform::portable::trailing_zeros(word), std::countr_zero(word));
    if (word != 0) {
      ASSERT_EQ(platform::trailing_zeros(word), std::countr_zero(word));
    }
  }
}

TEST(WordBits, FirstByteLowestOnThisMachine) {
  const bool big = std::endian::native == std::endian::big;
  ASSERT_EQ(PLATFORM_BIG_ENDIAN != 0, big);
  std::mt19937_64 random(8);
  for (int round = 0; round < 1000; ++round) {
    std::uint8_t bytes[8];
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    std::uint64_t expected = 0;
    for (int i = 0; i < 8; ++i) expected |= std::uint64_t{bytes[i]} << (8 * i);
    ASSERT_EQ(platform::first_byte_lowest(word), expected);
    ASSERT_EQ(platform::portable::byte_swap(word), __builtin_bswap64(word));
  }
}

// Each way of a + b and a - b of 32-bit values against the exact value in
// 64 bits; of 64-bit values against the compiler's own built-ins (there may
// be no wider type).
struct Exact {
  bool overflows;
  std::int64_t value;
};

Exact exact_sum(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return {sum != static_cast<std::int32_t>(sum), static_cast<std::int32_t>(sum)};
}
Exact exact_difference(std::int32_t a, std::int32_t b) {
  const std::int64_t difference = std::int64_t{a} - b;
  return {difference != static_cast<std::int32_t>(difference), static_cast<std::int32_t>(difference)};
}
Exact exact_sum(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  const bool overflows = __builtin_add_overflow(a, b, &sum);
  return {overflows, sum};
}
Exact exact_difference(std::int64_t a, std::int64_t b) {
  std::int64_t difference;
  const bool overflows = __builtin_sub_overflow(a, b, &difference);
  return {overflows, difference};
}

template <class T>
void expect_exact(T a, T b) {
  SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
  const Exact sum = exact_sum(a, b), difference = exact_difference(a, b);
  for (const bool portable : {false, true}) {
    T result = 0;
    ASSERT_EQ(portable ? platform::portable::add_overflows(a, b, &result) : platform::add_overflows(a, b, &result),
              sum.overflows);
    ASSERT_EQ(result, sum.value);
    ASSERT_EQ(portable ? platform::portable::sub_overflows(a, b, &result) : platform::sub_overflows(a, b, &result),
              difference.overflows);
    ASSERT_EQ(result, difference.value);
  }
}

template <class T>
void expect_exact_everywhere() {
  constexpr T low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
  const std::vector<T> edges = {low, low + 1, -2, -1, 0, 1, 2, high - 1, high, low / 2, high / 2};
  for (const T a : edges)
    for (const T b : edges) expect_exact(a, b);
  std::mt19937_64 random(215);
  for (int round = 0; round < 100000; ++round)
    expect_exact(static_cast<T>(random() >> (random() % 64)), static_cast<T>(random() >> (random() % 64)));
}

TEST(WordBits, OverflowsAsExactArithmetic) {
  expect_exact_everywhere<std::int32_t>();
  expect_exact_everywhere<std::int64_t>();
}

}  // namespace
