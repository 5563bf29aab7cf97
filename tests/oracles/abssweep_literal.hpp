// SPDX-License-Identifier: 0BSD
// abssweep done the slow, literal way, as the tests' reference: signed events
// in one array (start + MAX positive, -(end + MAX) negative), a comparison
// sort by absolute value, and a sweep that applies all the events of one
// absolute value together, comparing the running count only between groups.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace abssweep_literal {

constexpr long long N = 100005;
constexpr long long MAX = 5000000000LL;

inline long long abs64(long long x) {
  return x < 0 ? static_cast<long long>(0ULL - static_cast<unsigned long long>(x)) : x;
}
inline bool abs_lt(long long x, long long y) { return abs64(x) < abs64(y); }

// Sorts the events by absolute value and sweeps them in groups.
inline long long sort_and_sweep(std::vector<long long> a) {
  std::sort(a.begin(), a.end(), abs_lt);
  long long count = 0, best = -1;
  std::size_t i = 0;
  while (i < a.size()) {
    if (count > best) best = count;
    const long long v = abs64(a[i]);
    while (i < a.size() && abs64(a[i]) == v) {
      if (a[i] < 0)
        count--;
      else
        count++;
      i++;
    }
  }
  if (count > best) best = count;
  return best;
}

// The two events of an interval whose centre already has MAX added; none
// when the interval lies outside what the encoding can hold (a start at or
// below -MAX, an end + MAX beyond 64 bits).
inline bool events_of(long long centre, long long radius, std::vector<long long>& a) {
  long long start, end;
  if (__builtin_sub_overflow(centre, radius, &start) || start <= 0 || __builtin_add_overflow(radius, centre, &end))
    return false;
  a.push_back(start);
  a.push_back(-end);
  return true;
}

// The whole program on an input text: the line it prints, or none where the
// input lies outside what the algorithm defines (a count that cannot be read,
// is negative or above N; a first pair that cannot be read; an interval the
// encoding cannot hold). A failed read leaves its variable unchanged, and the
// stream's failure makes every later read fail.
inline std::optional<std::string> run(const std::string& input) {
  std::istringstream in(input);
  auto read = [&](long long& x) {
    long long v;
    if (in >> v) x = v;
    return static_cast<bool>(in);
  };
  long long n;
  if (!read(n) || n < 0 || n > N) return std::nullopt;
  std::vector<long long> a;
  long long centre = 0, radius = 0;
  for (long long i = 0; i < n; i++) {
    const bool centre_read = read(centre), radius_read = read(radius);
    if (i == 0 && !(centre_read && radius_read)) return std::nullopt;
    if (radius < 0) {
      if (radius == INT64_MIN) return std::nullopt;
      radius = -radius;
    }
    if (__builtin_add_overflow(centre, MAX, &centre) || !events_of(centre, radius, a)) return std::nullopt;
  }
  return std::to_string(sort_and_sweep(a)) + "\n";
}

}  // namespace abssweep_literal
