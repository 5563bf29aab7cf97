// SPDX-License-Identifier: 0BSD
// Random swapsweep inputs for the differential tests, biased toward records
// of equal position, where the exchange sort's order shows.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace swapsweep_cases {

struct Pair {
  std::int64_t x, y;
};

// The positions of the two events of each pair, as swapsweep forms them:
// the start (weight +1) and then the end (weight -1). Positions wrap modulo
// 2^64, and |y| of -2^63 stays -2^63.
inline std::vector<std::int64_t> events(const std::vector<Pair>& pairs) {
  std::vector<std::int64_t> position;
  for (const Pair& pair : pairs) {
    const std::uint64_t x = static_cast<std::uint64_t>(pair.x);
    const std::uint64_t y = pair.y < 0 ? 0 - static_cast<std::uint64_t>(pair.y) : static_cast<std::uint64_t>(pair.y);
    position.push_back(static_cast<std::int64_t>(x - y + 1));
    position.push_back(static_cast<std::int64_t>(x + y));
  }
  return position;
}

// The largest running total of the events' weights taken in `order`, at
// least 0: even records are starts, odd ones ends.
inline std::int64_t sweep(const std::vector<std::uint32_t>& order) {
  std::int64_t res = 0, maxi = 0;
  for (const std::uint32_t j : order) {
    res += j % 2 == 0 ? +1 : -1;
    if (res >= maxi) maxi = res;
  }
  return maxi;
}

inline std::int64_t draw(std::mt19937_64& random, std::int64_t low, std::int64_t high) {
  return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
}

// Pairs of one of several tie-heavy kinds, `count` of them.
inline std::vector<Pair> random_pairs(std::mt19937_64& random, int count) {
  constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t extremes[] = {-big - 1, -big, -2, -1, 0, 1, 2, big - 1, big};
  std::vector<Pair> pairs;
  const int kind = static_cast<int>(random() % 7);
  const std::int64_t span = draw(random, 1, 6);
  for (int i = 0; i < count; ++i) {
    switch (kind == 6 ? static_cast<int>(random() % 6) : kind) {
      case 0:  // a tiny range of centres and radii, either sign
        pairs.push_back({draw(random, -span, span), draw(random, -span, span)});
        break;
      case 1:  // mostly radius 0
        pairs.push_back({draw(random, 0, span), random() % 4 == 0 ? draw(random, -2, 2) : 0});
        break;
      case 2: {  // each start on an earlier end, or the other way round
        if (pairs.empty() || random() % 3 == 0) {
          pairs.push_back({draw(random, -span, span), draw(random, 0, 3)});
          break;
        }
        const std::vector<std::int64_t> before = events({pairs[random() % pairs.size()]});
        const std::int64_t radius = draw(random, 0, 3);
        const std::uint64_t centre = random() % 2 == 0
                                         ? static_cast<std::uint64_t>(before[1]) + radius - 1  // starts at its end
                                         : static_cast<std::uint64_t>(before[0]) - radius;     // ends at its start
        pairs.push_back({static_cast<std::int64_t>(centre), radius});
        break;
      }
      case 3:  // decreasing centres, radius 0 or 1
        pairs.push_back({(count - i) / draw(random, 1, 2), draw(random, 0, 1)});
        break;
      case 4:  // copies of a few pairs
        if (pairs.size() < 3 || random() % 4 == 0)
          pairs.push_back({draw(random, -span, span), draw(random, -span, span)});
        else
          pairs.push_back(pairs[random() % pairs.size()]);
        break;
      default:  // the ends of the 64-bit range, where positions wrap
        pairs.push_back({extremes[random() % std::size(extremes)], extremes[random() % std::size(extremes)]});
        break;
    }
  }
  return pairs;
}

// Any positions at all, a few values from a small range, spread out half of
// the time so that the sort needs several digits: the order does not depend
// on the records coming in start and end pairs.
inline std::vector<std::int64_t> random_positions(std::mt19937_64& random, int count) {
  const std::int64_t span = draw(random, 0, 8);
  const std::int64_t spread = random() % 2 == 0 ? 1 : std::int64_t{1} << draw(random, 8, 59);
  std::vector<std::int64_t> position;
  for (int i = 0; i < count; ++i) position.push_back(draw(random, -span, span) * spread);
  return position;
}

// A size for a random input: mostly small, now and then larger.
inline int random_count(std::mt19937_64& random, int most) {
  return random() % 50 == 0 ? static_cast<int>(draw(random, 0, most)) : static_cast<int>(draw(random, 0, 24));
}

}  // namespace swapsweep_cases
