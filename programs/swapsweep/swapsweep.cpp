// SPDX-License-Identifier: 0BSD
// swapsweep: reads n pairs (centre, radius), turns each into a start event
// (+1 at centre - |radius| + 1) and an end event (-1 at centre + |radius|),
// and prints the largest running total of the weights taken in the order the
// quadratic exchange sort leaves the events. That order is computed directly
// in O(n log n) (order/exchange_order.hpp).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "exchange_order.hpp"
#include "merged_sweep.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "reader.hpp"

namespace {

// The pairs the program is built around. Once a read has failed every later
// pair repeats the last one; such repeats are stored only up to this many
// pairs in all, so a huge count with a short input neither hangs nor fills
// memory. Pairs that are read are all stored.
constexpr std::int64_t capacity = 100002;
// Record indices are 32-bit: 2 * most_pairs records at most.
constexpr std::int64_t most_pairs = (std::int64_t{1} << 31) - 1;

// Input and output go through fixed buffers with read(2) and write(2): the
// program allocates nothing before its events, so under any memory limit it
// either runs or reports that memory ran out.
reader::Input input;
reader::Output<64> output;
std::int64_t n, x, y;
// The events in input order, by position: record 2i is pair i's start, of
// weight +1, and record 2i+1 its end, of weight -1. They are held in 32 bits
// while they fit.
swapsweep::Positions niz2;
std::int64_t k, res, maxi;

int fail(const char* why) {
  reader::complain("swapsweep", why);
  return 1;
}

}  // namespace

// Memory that runs out ends the program with its message at once, whether
// operator new or the positions' own growth (through the new-handler) finds
// it out. Throwing std::bad_alloc takes memory too, and where the limit
// leaves none for it, the throw itself would abort. Nothing has been
// written by then: output comes only at the end.
[[noreturn]] static void out_of_memory() {
  reader::complain("swapsweep", "out of memory");
  platform::exit_now(1);
}
void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  out_of_memory();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main() {
  platform::keep_running_on_write_failures();
  std::set_new_handler(out_of_memory);
  try {
    input.read(n);
    niz2.reserve(static_cast<std::size_t>(2 * std::clamp<std::int64_t>(n, 0, capacity)));
    for (std::int64_t i = 0; i < n; ++i) {
      const bool fresh = input.read(x);  // false once a read has failed: the pair repeats the last
      input.read(y);
      if (!fresh && i >= capacity) break;
      if (i >= most_pairs) return fail("too many pairs");
      // |y| and the positions wrap modulo 2^64: the radius -2^63 stays -2^63.
      const std::uint64_t ux = static_cast<std::uint64_t>(x);
      // Without a branch on the sign, which radii of either sign mispredict.
      const std::uint64_t sign = 0 - (static_cast<std::uint64_t>(y) >> 63);
      const std::uint64_t uy = (static_cast<std::uint64_t>(y) ^ sign) - sign;
      y = static_cast<std::int64_t>(uy);
      niz2.push_back(static_cast<std::int64_t>(ux - uy + 1));
      ++k;
      niz2.push_back(static_cast<std::int64_t>(uy + ux));
      ++k;
    }
    // The sweep, over the events in the exchange sort's order; where that
    // order cannot change the answer, over the starts and ends merged.
    maxi = niz2.visit([](auto position) { return swapsweep::merged_sweep(position); });
    if (maxi < 0) {
      maxi = 0;
      for (const std::uint32_t j : swapsweep::exchange_order(niz2)) {
        res += j % 2 == 0 ? +1 : -1;
        if (res >= maxi) maxi = res;
      }
    }
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
  output.put_number(maxi);
  if (!output.flush()) return fail("cannot write standard output");
  // A failed system read was taken as the end of the input; the answer
  // written is that of the input read, but the run did not succeed.
  if (input.unreadable()) return fail("cannot read standard input");
  return 0;
}
