// SPDX-License-Identifier: 0BSD
// The parts of swapsweep's exchange order, each against a literal version on
// random operations: the bit selection, the rank/select set of cells, the
// sort by position with its run starts; and the contracts the parts assert,
// where asserts are compiled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "bits.hpp"
#include "cells.hpp"
#include "exchange_order.hpp"
#include "exchange_sort.hpp"
#include "group_order.hpp"
#include "position_sort.hpp"
#include "positions.hpp"
#include "run_starts.hpp"

namespace {

// A word with about `density` of its bits set, in 1/8ths.
std::uint64_t random_word(std::mt19937_64& random, int density) {
  std::uint64_t w = 0;
  for (int bit = 0; bit < 64; ++bit)
    if (static_cast<int>(random() % 8) < density) w |= std::uint64_t{1} << bit;
  return w;
}

TEST(SwapsweepBits, CountAndSelectAsBitByBit) {
  std::mt19937_64 random(1);
  for (int round = 0; round < 20000; ++round) {
    const std::uint64_t w = round < 64 ? std::uint64_t{1} << round : random_word(random, round % 9);
    ASSERT_EQ(swapsweep::ones(w), static_cast<std::uint32_t>(std::popcount(w)));
    for (std::uint32_t place = 0, rank = 0; place < 64; ++place) {
      if (((w >> place) & 1) == 0) continue;
      ASSERT_EQ(swapsweep::select_bit(w, rank), place) << std::hex << w << " rank " << std::dec << rank;
      ++rank;
    }
  }
}

// The set against a plain array of flags: random holds, counting holds and
// takes, from an empty and from a full set, at sizes around word and node
// boundaries.
TEST(SwapsweepCells, HoldCountAndTakeAsAPlainSet) {
  std::mt19937_64 random(3);
  int counted = 0, taken = 0;
  for (const std::uint32_t size : {1u, 2u, 63u, 64u, 65u, 511u, 512u, 513u, 4095u, 4096u, 4097u, 32769u, 100000u}) {
    for (const bool full : {false, true}) {
      SCOPED_TRACE(testing::Message() << size << (full ? " full" : " empty"));
      swapsweep::Cells cells;
      swapsweep::make_cells(cells, size, full);
      std::vector<bool> held(size, full);
      std::uint32_t count = full ? size : 0;
      for (int step = 0; step < 3000; ++step) {
        const bool grow = count == 0 || (count < size && random() % 2 == 0);
        if (grow) {
          std::uint32_t cell = static_cast<std::uint32_t>(random() % size);
          while (held[cell]) cell = cell + 1 == size ? 0 : cell + 1;
          const auto before = static_cast<std::uint32_t>(std::count(held.begin(), held.begin() + cell, true));
          if (random() % 2 == 0) {
            ASSERT_EQ(swapsweep::hold_counting(cells, cell), before);
            ++counted;
          } else {
            swapsweep::hold(cells, cell);
          }
          held[cell] = true;
          ++count;
        } else {
          const auto rank = static_cast<std::uint32_t>(random() % count);
          std::uint32_t cell = 0;
          for (std::uint32_t seen = 0;; ++cell)
            if (held[cell] && seen++ == rank) break;
          ASSERT_EQ(swapsweep::take(cells, rank), cell);
          held[cell] = false;
          --count;
          ++taken;
        }
        ASSERT_EQ(swapsweep::is_held(cells, static_cast<std::uint32_t>(step % size)), held[step % size]);
      }
    }
  }
  EXPECT_GT(counted, 5000);
  EXPECT_GT(taken, 10000);
}

// Positions from a few values, spread out so that every digit count of the
// radix sort is reached, or from the whole range.
std::vector<std::int64_t> random_positions(std::mt19937_64& random, int count) {
  const int kind = static_cast<int>(random() % 4);
  const std::int64_t span = 1 + static_cast<std::int64_t>(random() % 40);
  const int shift = static_cast<int>(random() % 56);
  std::vector<std::int64_t> position;
  for (int i = 0; i < count; ++i) {
    const std::int64_t small = static_cast<std::int64_t>(random() % (2 * span + 1)) - span;
    switch (kind) {
      case 0: position.push_back(small); break;
      case 1: position.push_back(small * (std::int64_t{1} << shift)); break;
      case 2: position.push_back(static_cast<std::int64_t>(random())); break;
      default: position.push_back(random() % 2 ? INT64_MIN + (small + span) : INT64_MAX - (small + span)); break;
    }
  }
  return position;
}

// The indices sorted by position with ties in input order, and the first
// place of each run of equal positions, as std::stable_sort finds them.
struct Sorted {
  std::vector<std::uint32_t> order;
  std::vector<std::size_t> starts;
};

Sorted stable_sorted(const std::vector<std::int64_t>& position) {
  Sorted sorted;
  sorted.order.resize(position.size());
  for (std::uint32_t i = 0; i < sorted.order.size(); ++i) sorted.order[i] = i;
  std::stable_sort(sorted.order.begin(), sorted.order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return position[a] < position[b]; });
  for (std::size_t i = 0; i < sorted.order.size(); ++i)
    if (i == 0 || position[sorted.order[i]] != position[sorted.order[i - 1]]) sorted.starts.push_back(i);
  return sorted;
}

bool fits_32_bits(const std::vector<std::int64_t>& position) {
  return std::all_of(position.begin(), position.end(),
                     [](std::int64_t p) { return p == static_cast<std::int32_t>(p); });
}

// sort_by_position on the positions, held in 64 bits and, where they fit, in
// 32 bits, against the expected order and run starts; walking the runs with
// next_start visits exactly these starts, and end_of_ties is the end of the
// last run longer than one.
void expect_sorted(const std::vector<std::int64_t>& position, const Sorted& expected,
                   swapsweep::SortLimits limits = {}) {
  const auto check = [&](auto positions) {
    std::vector<std::uint32_t> order;
    swapsweep::RunStarts starts;
    swapsweep::sort_by_position(positions, order, starts, limits);
    ASSERT_EQ(order, expected.order);
    std::vector<std::size_t> got_starts;
    for (std::size_t i = 0; i < order.size(); ++i)
      if ((starts[i / 64] >> (i % 64)) & 1) got_starts.push_back(i);
    ASSERT_EQ(got_starts, expected.starts);
    std::size_t tied = 0;
    for (std::size_t k = 0; k < expected.starts.size(); ++k) {
      const std::size_t end = k + 1 < expected.starts.size() ? expected.starts[k + 1] : order.size();
      ASSERT_EQ(swapsweep::next_start(starts, expected.starts[k], order.size()), end);
      if (end - expected.starts[k] > 1) tied = end;
    }
    ASSERT_EQ(swapsweep::end_of_ties(starts, order.size()), tied);
  };
  {
    SCOPED_TRACE("64-bit positions");
    check(swapsweep::View<std::int64_t>(position));
  }
  if (fits_32_bits(position)) {
    SCOPED_TRACE("32-bit positions");
    const std::vector<std::int32_t> narrow(position.begin(), position.end());
    check(swapsweep::View<std::int32_t>(narrow));
  }
}

TEST(SwapsweepPositionSort, SortsStablyAndMarksEachRun) {
  std::mt19937_64 random(4);
  int radix = 0, counting = 0;
  for (int round = 0; round < 3000; ++round) {
    const int count = round % 100 == 0 ? 5000 : static_cast<int>(random() % 300);
    const std::vector<std::int64_t> position = random_positions(random, count);
    SCOPED_TRACE(testing::Message() << "round " << round);
    expect_sorted(position, stable_sorted(position));
    if (HasFatalFailure()) return;
    const auto [low, high] = std::minmax_element(position.begin(), position.end());
    if (!position.empty()) {
      const std::uint64_t widest = static_cast<std::uint64_t>(*high) - static_cast<std::uint64_t>(*low);
      (widest < std::max<std::uint64_t>(position.size(), 2048) ? counting : radix) += 1;
    }
  }
  // Both ways of sorting are reached.
  EXPECT_GT(counting, 500);
  EXPECT_GT(radix, 500);
}

// Positions spread too far for one counting pass, shaped to reach each step
// of the radix sort: uniform ones, which the first split scatters evenly; a
// crowd of nearby or equal positions with a few far off, which leaves one
// bucket too large to sort in cache, to be split again through the order,
// down to buckets of one position; a few values far apart, runs of equal
// positions at every level; 32-bit ones.
std::vector<std::int64_t> spread_positions(std::mt19937_64& random, int count) {
  const int kind = static_cast<int>(random() % 6);
  const int shift = 12 + static_cast<int>(random() % 50);
  const std::int64_t crowd = static_cast<std::int64_t>(random() % 64);  // the crowd's width: 0 is one position
  std::vector<std::int64_t> position;
  for (int i = 0; i < count; ++i) {
    const bool far = random() % 40 == 0 || i == 0;
    switch (kind) {
      case 0: position.push_back(static_cast<std::int64_t>(random())); break;
      case 1:
        position.push_back(far          ? static_cast<std::int64_t>(random())
                           : crowd == 0 ? 5
                                        : static_cast<std::int64_t>(random() % crowd));
        break;
      case 2:
        position.push_back(far ? INT64_MAX - static_cast<std::int64_t>(random() % 3)
                               : static_cast<std::int64_t>(random() % (crowd + 1)) << (shift - 12));
        break;
      case 3: position.push_back(static_cast<std::int64_t>(random() % 5) << shift); break;
      case 4: position.push_back(static_cast<std::int32_t>(random())); break;
      default:
        position.push_back(static_cast<std::int32_t>(random() % 7) * (1 << 28) +
                           static_cast<std::int32_t>(random() % 3));
        break;
    }
  }
  return position;
}

// Whatever the largest range the sort takes into cache, down to two records,
// the order and the runs are those of a stable sort.
TEST(SwapsweepPositionSort, SortsStablyWhereverItSplits) {
  std::mt19937_64 random(5);
  for (const std::size_t cached_most : {std::size_t{2}, std::size_t{3}, std::size_t{17}, std::size_t{100},
                                        std::size_t{1000}, swapsweep::SortLimits{}.cached_most}) {
    SCOPED_TRACE(testing::Message() << "at most " << cached_most << " records in cache");
    for (int round = 0; round < 400; ++round) {
      const int count = round % 50 == 0 ? 40000 : static_cast<int>(random() % 3000);
      const std::vector<std::int64_t> position = spread_positions(random, count);
      SCOPED_TRACE(testing::Message() << "round " << round);
      expect_sorted(position, stable_sorted(position), {cached_most});
      if (HasFatalFailure()) return;
    }
  }
}

// The positions come back as pushed, in 32 bits while all fit and in 64
// bits from the first that does not, whenever that comes and however much
// was reserved.
TEST(SwapsweepPositions, KeepEveryPositionThroughGrowthAndWidening) {
  std::mt19937_64 random(6);
  int widened = 0;
  for (int round = 0; round < 300; ++round) {
    const std::size_t count = round % 50 == 0 ? 100000 : random() % 2000;
    const std::size_t wide_from = random() % 2 == 0 ? count : random() % (count + 1);
    std::vector<std::int64_t> pushed;
    swapsweep::Positions positions;
    positions.reserve(random() % 3 == 0 ? 0 : random() % (count + 1));
    for (std::size_t i = 0; i < count; ++i) {
      const std::int64_t p = i == wide_from ? INT32_MAX + std::int64_t{1} + static_cast<std::int64_t>(random() % 9)
                                            : static_cast<std::int32_t>(random());
      positions.push_back(p);
      pushed.push_back(p);
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    positions.visit([&](auto held) {
      ASSERT_EQ(sizeof(held[0]) == 8, wide_from < count);
      ASSERT_TRUE(std::equal(held.begin(), held.end(), pushed.begin(), pushed.end()));
    });
    if (HasFatalFailure()) return;
    widened += wide_from < count;
  }
  EXPECT_GT(widened, 100);
}

// Every size at which the exchange order changes its way, at the size
// itself and one either side, against the literal exchange sort.

// The exchange order of the positions as 64-bit ones, as 32-bit ones where
// they fit, and pushed into Positions, each against the literal sort.
void expect_literal_order(const std::vector<std::int64_t>& position) {
  const std::vector<std::uint32_t> literal = swapsweep::literal_exchange_order(position);
  ASSERT_EQ(swapsweep::exchange_order(position), literal);
  if (fits_32_bits(position)) {
    const std::vector<std::int32_t> narrow(position.begin(), position.end());
    ASSERT_EQ(swapsweep::exchange_order(swapsweep::View<std::int32_t>(narrow)), literal) << "32-bit";
  }
  swapsweep::Positions pushed;
  for (const std::int64_t p : position) pushed.push_back(p);
  ASSERT_EQ(swapsweep::exchange_order(pushed), literal) << "pushed";
}

// How the records below the group lie around its members in input order:
// every low record after the members (all of them queued, the queue turned
// by none until the group comes out), a few low records after each member
// and many after all (queued and turned), all before (none queued).
enum class Lows { after, between, before };

// A group of m records at one position, the only position held by more than
// two records; every other record has a position of its own, below the group
// (about three times m of them) and a few above. `step` spreads the
// positions apart: 1 keeps them few enough for one counting pass, a large
// step sends them through the radix sort.
std::vector<std::int64_t> one_group(std::mt19937_64& random, std::uint32_t m, Lows lows, std::int64_t step) {
  std::int64_t low = 0, high = 0;
  const auto next_low = [&] { return -step * ++low; };
  const auto next_high = [&] { return step * ++high; };
  std::vector<std::int64_t> position;
  if (lows == Lows::before)
    for (std::uint32_t i = 0; i < 3 * m; ++i) position.push_back(next_low());
  for (std::uint32_t i = 0; i < m; ++i) {
    position.push_back(0);
    if (lows == Lows::between)
      for (std::uint64_t k = random() % 3; k-- > 0;) position.push_back(next_low());
    if (random() % 5 == 0) position.push_back(next_high());
  }
  if (lows != Lows::before)
    for (std::uint32_t i = 0; i < 3 * m; ++i) position.push_back(next_low());
  return position;
}

TEST(SwapsweepOrderThresholds, GroupSizes) {
  // A group alone, a pair, the smallest general group; the byte-wide cells
  // moved 16 at a time; the largest group whose cells fit a byte; the set of
  // free cells a word, and a node of words, long; a long queue.
  std::vector<std::uint32_t> sizes = {1, 2, 3};
  for (const std::uint32_t at : {16u, 32u, swapsweep::tracked_most, 64u, 512u, 4096u})
    for (const std::uint32_t m : {at - 1, at, at + 1}) sizes.push_back(m);
  std::mt19937_64 random(8);
  for (const std::uint32_t m : sizes) {
    for (const Lows lows : {Lows::after, Lows::between, Lows::before}) {
      for (const std::int64_t step : {std::int64_t{1}, std::int64_t{1} << 40}) {
        SCOPED_TRACE(testing::Message() << "group of " << m << ", lows " << static_cast<int>(lows) << ", step "
                                        << step);
        expect_literal_order(one_group(random, m, lows, step));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The group of exactly tracked_most records first among the groups of more
// than two, so that no earlier group has made room for it: starts and ends
// of distinct pairs meeting at one position, which the merged sweep leaves
// to the exchange order.
TEST(SwapsweepOrderThresholds, FirstLargeGroupAtEachSize) {
  for (const std::uint32_t m : {swapsweep::tracked_most - 1, swapsweep::tracked_most, swapsweep::tracked_most + 1}) {
    std::vector<std::int64_t> position;
    for (std::int64_t r = 1; r <= m; ++r) {
      if (r % 2 == 1) {
        position.push_back(0), position.push_back(2 * r - 1);  // starts at 0
      } else {
        position.push_back(1 - 2 * r), position.push_back(0);  // ends at 0
      }
    }
    SCOPED_TRACE(m);
    expect_literal_order(position);
  }
}

// Records of distinct, wide positions and a few ties, as many as the sort
// by position finishes by counting places, splits in cache into buckets of
// each width, takes into cache at once, or splits through the order first.
TEST(SwapsweepOrderThresholds, SortSizes) {
  std::mt19937_64 random(9);
  std::vector<std::size_t> counts;
  for (const std::size_t at :
       {std::size_t{16}, std::size_t{2048}, std::size_t{4096}, swapsweep::SortLimits{}.cached_most})
    for (const std::size_t count : {at - 1, at, at + 1}) counts.push_back(count);
  for (const std::size_t count : counts) {
    std::vector<std::int64_t> position;
    for (std::size_t i = 0; i < count; ++i)
      position.push_back(i > 0 && random() % 8 == 0 ? position[random() % i] : static_cast<std::int64_t>(random()));
    SCOPED_TRACE(count);
    expect_literal_order(position);
    if (HasFatalFailure()) return;
  }
}

// The spread of the positions around the point where one counting pass
// with a bucket per distance gives way to the radix sort: 2048 distances,
// or as many as there are records when they are more.
TEST(SwapsweepOrderThresholds, CountedSpreads) {
  std::mt19937_64 random(10);
  for (const std::size_t count : {std::size_t{1000}, std::size_t{3000}}) {
    const std::uint64_t at = std::max<std::uint64_t>(count, 2048);
    for (const std::uint64_t widest : {at - 1, at, at + 1}) {
      std::vector<std::int64_t> position = {-5, static_cast<std::int64_t>(widest) - 5};
      while (position.size() < count) position.push_back(static_cast<std::int64_t>(random() % (widest + 1)) - 5);
      SCOPED_TRACE(testing::Message() << count << " records, spread " << widest);
      expect_literal_order(position);
      if (HasFatalFailure()) return;
    }
  }
}

// Run starts a word each: as many records as fill a word of them, or two,
// and one either side, with the last tie ending at the last record or
// before it.
TEST(SwapsweepOrderThresholds, RunStartWords) {
  for (const std::size_t count : {63, 64, 65, 127, 128, 129}) {
    for (const bool tie_last : {false, true}) {
      std::vector<std::int64_t> position;
      for (std::size_t i = 0; i < count; ++i) position.push_back(static_cast<std::int64_t>(count - i) / 3);
      if (!tie_last) position.back() = INT64_MAX;
      SCOPED_TRACE(testing::Message() << count << (tie_last ? ", ties at the end" : ""));
      expect_literal_order(position);
    }
  }
}

// Positions at the edges of 32 bits and beyond, where they are held in 64.
TEST(SwapsweepOrderThresholds, PositionWidths) {
  for (const std::int64_t edge : {std::int64_t{INT32_MAX} - 1, std::int64_t{INT32_MAX}, std::int64_t{INT32_MAX} + 1,
                                  std::int64_t{INT32_MIN} - 1, std::int64_t{INT32_MIN}, std::int64_t{INT32_MIN} + 1}) {
    const std::vector<std::int64_t> position = {3, edge, 0, 3, edge, 0, edge, 3};
    SCOPED_TRACE(edge);
    expect_literal_order(position);
  }
}

#ifndef NDEBUG
// The parts stop at a broken contract rather than read or write out of place.
TEST(SwapsweepOrderDeathTest, BrokenContractsStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(swapsweep::select_bit(0b1010, 2), "");
  swapsweep::Cells cells;
  swapsweep::make_cells(cells, 10, false);
  swapsweep::hold(cells, 3);
  EXPECT_DEATH(swapsweep::hold(cells, 3), "");
  EXPECT_DEATH(swapsweep::hold_counting(cells, 3), "");
  EXPECT_DEATH(swapsweep::hold(cells, 10), "");
  EXPECT_DEATH(swapsweep::take(cells, 1), "");
  std::uint32_t out[3] = {0, 1, 2};
  EXPECT_DEATH(swapsweep::order_pair(out, 0, 1, 1, 1, 1), "");
  EXPECT_DEATH(swapsweep::order_pair(out, 1, 0, 1, 0, 1), "");  // records not in input order
  swapsweep::GroupWork work;
  swapsweep::make_room(work, 3);
  work.slot[0] = 0, work.slot[1] = 2, work.slot[2] = 1;  // not rising
  EXPECT_DEATH(swapsweep::order_group(out, 3, 5, work), "");
  work.slot[0] = 0, work.slot[1] = 1, work.slot[2] = 9;  // more low records before it than there are
  EXPECT_DEATH(swapsweep::order_group(out, 3, 5, work), "");
  work.slot[2] = 2;
  std::uint32_t unordered[3] = {0, 2, 1};
  EXPECT_DEATH(swapsweep::order_group(unordered, 3, 5, work), "");
}
#endif

}  // namespace
