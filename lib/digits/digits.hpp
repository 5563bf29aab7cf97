// SPDX-License-Identifier: 0BSD
// Digit-array state shared by the majority-digit programs: the number is held
// one decimal digit per cell, leftmost digit first, and the procedures below
// work on these cells directly.
#pragma once

#include <cstdint>

namespace digits {

// Room for a number of up to 104 digits and the one cell just after it.
inline constexpr std::int32_t max_len = 104;
inline constexpr std::int32_t cells = max_len + 1;

extern std::int32_t br[11];     // br[d]: count of cells holding d (10 is a raised 9)
extern std::int32_t a[cells];   // working digits; a cell may be raised to 10 or cleared
extern std::int32_t a1[cells];  // the digits as read
extern std::int32_t len;        // number of digits: positions 0..len-1
extern std::int32_t n;          // len / 2: a count above n is a majority
extern std::int32_t pocetni;    // the target value a search settles on

// 1 when the value at position x, counted at and left of x where equal and
// right of x where not above it, exceeds n; else 0. The test is made only
// while positions right of x are counted, so the last position never passes.
// A position outside 0..len-1 gives 0.
std::int32_t proveri(std::int32_t x);

// Writes a[0..len-1] as decimal integers with no separator, then a line end.
void print();

// Clears the cells after position x.
void postavi(std::int32_t x);

// Puts the digits as read back into positions 0..len-1.
void postavi2();

}  // namespace digits

namespace digits {

// The input and the end of a run, alike in both programs; `program` names the
// program in its messages on standard error.

// Reads the first word of standard input into c and checks that it is a
// number the cells can hold; on failure says why and returns false.
bool read_number(const char* program, char (&c)[cells]);

// Writes out what is still buffered; returns the exit status: 1 when output
// was lost, else 0.
int finish(const char* program);

}  // namespace digits
