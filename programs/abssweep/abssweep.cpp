// abssweep: reads n intervals as (centre, radius) pairs and prints the largest
// number of them that share a point. Intervals that only touch do not overlap;
// one of radius 0 never counts.
//
// Each interval becomes two events in one array: its start as the positive
// value start + MAX, its end as the negative value -(end + MAX). Sorted by
// absolute value, the events run in coordinate order, and the sign tells a
// start from an end.
#include <algorithm>
#include <csignal>
#include <iostream>

const long long N = 100005;
const long long MAX = 5000000000LL;

long long a[2 * N];

// Two's-complement absolute value: the most negative value stays negative.
long long abs64(long long x) {
  return x < 0 ? static_cast<long long>(0ULL - static_cast<unsigned long long>(x)) : x;
}

bool abs_lt(long long x, long long y) { return abs64(x) < abs64(y); }

// Reads one value into x. A failed read leaves x unchanged (the stream itself
// would store a limit for an out-of-range value) and fails every later read.
bool read(long long& x) {
  long long v;
  if (!(std::cin >> v)) return false;
  x = v;
  return true;
}

// Makes the radius non-negative and moves the centre by MAX, both in place,
// then stores the start and end events. Returns false when the interval has
// no encoding: a start at or below -MAX, or an end + MAX beyond 64 bits.
bool encode(long long& centre, long long& radius, long long* event) {
  if (radius < 0 && __builtin_sub_overflow(0LL, radius, &radius)) return false;
  long long end;
  if (__builtin_add_overflow(centre, MAX, &centre) || __builtin_sub_overflow(centre, radius, &event[0]) ||
      event[0] <= 0 || __builtin_add_overflow(radius, centre, &end))
    return false;
  event[1] = -end;
  return true;
}

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is then a failed write
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);  // the only output comes after all input

  long long n;
  if (!read(n)) {
    std::cerr << "abssweep: cannot read the count\n";
    return 1;
  }
  if (n > N) {
    std::cerr << "abssweep: more than 100005 intervals\n";
    return 1;
  }
  if (n < 0) n = 0;  // a negative count is an empty list

  // Once the input fails, centre and radius keep what the previous pair left
  // in them, so each further pair is the previous interval moved by MAX.
  long long centre = 0, radius = 0;  // the first pair always sets both
  for (long long i = 0; i < n; i++) {
    if (!(read(centre) && read(radius)) && i == 0) {
      std::cerr << "abssweep: cannot read the first interval\n";
      return 1;
    }
    if (!encode(centre, radius, &a[2 * i])) {
      std::cerr << "abssweep: interval outside the coordinate range\n";
      return 1;
    }
  }

  // Through a lambda rather than a function pointer, so that the comparison
  // is inlined into the sort.
  std::sort(a, a + 2 * n, [](long long x, long long y) { return abs_lt(x, y); });

  // Events of one absolute value are one coordinate: apply them together and
  // compare only between groups, so touching intervals never overlap.
  long long count = 0, best = -1;
  for (long long i = 0; i < 2 * n;) {
    if (count > best) best = count;
    long long v = abs64(a[i]);
    for (; i < 2 * n && abs64(a[i]) == v; i++) count += a[i] < 0 ? -1 : 1;
  }
  if (count > best) best = count;

  std::cout << best << '\n' << std::flush;
  if (!std::cout) {
    std::cerr << "abssweep: cannot write standard output\n";
    return 1;
  }
  // A failed system read was taken as the end of the input; the answer
  // written is that of the input read, but the run did not succeed.
  if (std::cin.bad()) {
    std::cerr << "abssweep: cannot read standard input\n";
    return 1;
  }
  return 0;
}
