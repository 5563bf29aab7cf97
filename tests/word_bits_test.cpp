// The platform layer's word operations against the standard library's own
// (C++20's <bit>, which the shipped code cannot use), both the compiler's
// built-ins and the portable fallback: on every single bit, every run of low
// ones, and random words of every width; the byte order against the bytes in
// memory.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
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

}  // namespace
