// SPDX-License-Identifier: 0BSD
// The shared radix sort against std::stable_sort: at every digit count (the
// spreads where one more digit is needed, and one either side), with digits
// that every key shares between others that differ, with items carrying a
// key beside other data, and with a first pass that narrows its items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "radix.hpp"

namespace {

struct Item {
  std::uint64_t key;
  std::uint32_t index;  // input order: equal keys must keep it
  bool operator==(const Item&) const = default;
};

radix::Counts counts;

// Sorts items through the radix sort, the input taken from the second buffer
// as the programs do, and checks the result against a stable sort.
void expect_sorted(const std::vector<Item>& items, int bits) {
  std::vector<Item> want = items;
  std::stable_sort(want.begin(), want.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  std::vector<Item> first(items.size()), second = items;
  const auto same = [](const Item& item) { return item; };
  const auto key = [](const Item& item) { return item.key; };
  const Item* sorted = radix::sort(second.data(), first.data(), second.data(), items.size(), bits, same, key, counts);
  ASSERT_TRUE(sorted == first.data() || sorted == second.data());
  ASSERT_TRUE(std::equal(want.begin(), want.end(), sorted));
}

// `size` items with keys below 2^bits: the extremes, and random ones whose
// bits outside `varied` are those of a fixed pattern, so that the digits
// covering only those bits are shared.
std::vector<Item> random_items(std::mt19937_64& random, std::size_t size, int bits, std::uint64_t varied) {
  const std::uint64_t below = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  const std::uint64_t pattern = random() & below;
  std::vector<Item> items;
  for (std::uint32_t i = 0; i < size; ++i) {
    std::uint64_t k = ((random() & varied) | (pattern & ~varied)) & below;
    if (random() % 7 == 0) k = items.empty() ? k : items[random() % items.size()].key;  // a repeat
    if (i == 0) k = 0;
    if (i == 1) k = below;
    items.push_back({k, i});
  }
  return items;
}

TEST(Radix, SortsStablyAtEveryDigitCount) {
  std::mt19937_64 random(1);
  for (int bits = 0; bits <= 64; ++bits) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    for (const std::size_t size : {0, 1, 2, 3, 100, 5000}) {
      SCOPED_TRACE(testing::Message() << size << " items");
      expect_sorted(random_items(random, size, bits, ~std::uint64_t{0}), bits);
      // Only the lowest and the highest digit's bits vary: those between are
      // shared and skipped.
      const std::uint64_t ends = 0x7ff | (~std::uint64_t{0} << (bits > 11 ? bits - 1 : 63));
      expect_sorted(random_items(random, size, bits, ends), bits);
      // Few distinct keys: long runs of equal ones.
      expect_sorted(random_items(random, size, bits, 0x3 | (std::uint64_t{1} << (bits > 0 ? bits - 1 : 0))), bits);
      if (HasFatalFailure()) return;
    }
  }
}

// Every key the same: no pass at all, the items made into their buffer.
TEST(Radix, OneKeyIsCopiedAsItStands) {
  for (const int bits : {0, 5, 40}) {
    std::vector<Item> items;
    for (std::uint32_t i = 0; i < 300; ++i) items.push_back({bits == 0 ? 0 : std::uint64_t{1} << (bits - 1), i});
    expect_sorted(items, bits);
  }
}

// The digits as the sort cuts them: as few of at most 11 bits as cover the
// keys, all of one width.
TEST(Radix, DigitsAsFewAndEvenAsTheKeysAllow) {
  struct Row {
    int bits, count, width;
  };
  const Row rows[] = {{0, 0, 1},   {1, 1, 1},   {10, 1, 10}, {11, 1, 11}, {12, 2, 6},  {22, 2, 11},
                      {23, 3, 8},  {32, 3, 11}, {33, 3, 11}, {34, 4, 9},  {44, 4, 11}, {45, 5, 9},
                      {55, 5, 11}, {56, 6, 10}, {63, 6, 11}, {64, 6, 11}};
  for (const Row& row : rows) {
    const radix::Digits digits(row.bits);
    EXPECT_EQ(digits.count, row.count) << row.bits;
    EXPECT_EQ(digits.width, row.width) << row.bits;
  }
}

// The first pass makes each input item into a narrower one (a 64-bit key
// less a base, in 32 bits), as abssweep does.
TEST(Radix, FirstPassNarrowsTheItems) {
  std::mt19937_64 random(2);
  for (const int bits : {12, 21, 22, 23, 31, 32}) {
    const std::uint64_t base = random() >> 2;
    std::vector<std::uint64_t> wide(4000);
    for (std::uint64_t& k : wide) k = base + (random() >> (64 - bits));
    std::vector<std::uint32_t> want;
    for (const std::uint64_t k : wide) want.push_back(static_cast<std::uint32_t>(k - base));
    std::sort(want.begin(), want.end());
    std::vector<std::uint32_t> first(wide.size()), second(wide.size());
    const auto narrow = [base](std::uint64_t k) { return static_cast<std::uint32_t>(k - base); };
    const auto key = [](std::uint32_t k) { return std::uint64_t{k}; };
    const std::uint32_t* sorted =
        radix::sort(wide.data(), first.data(), second.data(), wide.size(), bits, narrow, key, counts);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), sorted)) << bits;
  }
}

TEST(Radix, PlacesFromCounts) {
  std::uint32_t counts_row[] = {3, 0, 2, 5, 0};
  EXPECT_EQ(radix::places_from_counts(counts_row, 5), 10u);
  EXPECT_EQ(std::vector<std::uint32_t>(counts_row, counts_row + 5), (std::vector<std::uint32_t>{0, 3, 3, 5, 10}));
}

}  // namespace
