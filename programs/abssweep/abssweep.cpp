// SPDX-License-Identifier: 0BSD
// abssweep: reads n intervals as (centre, radius) pairs and prints the largest
// number of them that share a point. Intervals that only touch do not overlap;
// one of radius 0 never counts.
//
// Each interval becomes two events: its start at start + MAX and its end at
// end + MAX, both positive for valid input. They are sorted and swept as the
// keys of events.hpp.
//
// Nothing is allocated: the events, the input buffer and the output all live
// in static storage, so a program that starts has all the memory it needs.
#include <cstdint>
#include <string_view>

#include "events.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "reader.hpp"
#include "word_bits.hpp"

using abssweep::MAX;
using abssweep::N;

namespace {

std::uint64_t key[2 * N], spare[2 * N];
std::uint32_t narrow[2 * N], narrow_spare[2 * N];

// Signed 64-bit tokens as the standard stream reads them. A failed read
// leaves its variable unchanged and fails every later read.
reader::Input input;

// Makes the radius non-negative and moves the centre by MAX, both in place,
// then gives the interval's start and end + MAX. Returns false when the
// interval has no encoding: a radius of -2^63, a start at or below -MAX, or
// an end + MAX beyond 64 bits. The radius's magnitude is taken without a
// branch on its sign, which random input mispredicts half the time (clang++
// made a jump of `radius < 0`; on radii of either sign it cost a tenth).
bool encode(long long& centre, long long& radius, long long& start, long long& end) {
  const auto bits = static_cast<unsigned long long>(radius);
  const unsigned long long sign = 0 - (bits >> 63);  // all ones for a negative radius
  const unsigned long long magnitude = (bits ^ sign) - sign;
  if (magnitude >> 63 != 0) return false;  // -2^63 has no magnitude in 64 bits
  radius = static_cast<long long>(magnitude);
  return !platform::add_overflows(centre, MAX, &centre) && !platform::sub_overflows(centre, radius, &start) &&
         start > 0 && !platform::add_overflows(radius, centre, &end);
}

int fail(const char* why) {
  reader::complain("abssweep", why);
  return 1;
}

// The answer in decimal and a line end, written at once.
bool write_answer(long long best) {
  char text[24];
  char* at = text + sizeof text;
  *--at = '\n';
  auto value = static_cast<unsigned long long>(best);
  do *--at = static_cast<char>('0' + value % 10);
  while ((value /= 10) != 0);
  return reader::write_all(platform::standard_output,
                           std::string_view(at, static_cast<std::size_t>(text + sizeof text - at)));
}

}  // namespace

int main() {
  platform::keep_running_on_write_failures();

  // A failed system read is named as such wherever it stops the program.
  auto unread = [](const char* what) { return fail(input.unreadable() ? "cannot read standard input" : what); };

  long long n;
  if (!input.read(n)) return unread("cannot read the count");
  if (n > N) return fail("more than 100005 intervals");
  if (n < 0) n = 0;  // a negative count is an empty list

  // Once the input fails, centre and radius keep what the previous pair left
  // in them, so each further pair is the previous interval moved by MAX.
  std::uint64_t low = ~std::uint64_t{0}, high = 0;
  long long centre = 0, radius = 0;  // the first pair always sets both
  for (long long i = 0; i < n; i++) {
    if (!(input.read(centre) && input.read(radius)) && i == 0) return unread("cannot read the first interval");
    long long start, end;
    if (!encode(centre, radius, start, end)) return fail("interval outside the coordinate range");
    key[2 * i] = abssweep::start_key(start);
    key[2 * i + 1] = abssweep::end_key(end);
    if (key[2 * i] < low) low = key[2 * i];
    if (key[2 * i + 1] > high) high = key[2 * i + 1];
  }

  const abssweep::Keys keys{key, static_cast<std::size_t>(2 * n), low, high};
  const long long best = abssweep::best_overlap(keys, spare, narrow, narrow_spare);
  if (!write_answer(best)) return fail("cannot write standard output");
  // A failed system read was taken as the end of the input; the answer
  // written is that of the input read, but the run did not succeed.
  if (input.unreadable()) return fail("cannot read standard input");
  return 0;
}
