// SPDX-License-Identifier: 0BSD
// gapwalk: sorts up to 3000 positions and walks from 0 through them to the
// end position V, never covering more than D in one go; prints the walk's
// total X, or -1 when some gap is longer than the limit allows.
//
// On the checked runtime with every check on: each addition and subtraction
// is checked (215), each index into A other than the constant 1 is
// range-checked (201), and the operations are evaluated one by one in the
// order the walk's formulas are written, so an intermediate result that
// overflows stops the program even where the final value would fit.
#include <algorithm>
#include <cstdint>

#include "conrt.hpp"

using namespace conrt;

std::int32_t N, V, D;
std::int32_t A[3001];  // A[1..3000]; index 0 is not used
std::int32_t I;        // index of the counted loops
std::int32_t X;        // the sort's inner index, then the walk's running total
std::int32_t F;        // what is left of the limit at the current position
std::int32_t S;        // 1 while the walk is possible

int main() {
  read_int(N);
  io_check();
  read_int(V);
  io_check();
  read_int(D);
  io_check();
  read_end();
  io_check();

  // One position per line; an N above 3000 stops at I = 3001.
  for (I = 1; I <= N; ++I) {
    range_check(I, 1, 3000);
    read_int(A[I]);
    io_check();
    read_ln();
    io_check();
  }

  // Ascending sort of A[1..N]. Equal integers cannot be told apart, so any
  // ascending sort leaves the same array as an exchange sort over the pairs
  // I < X would. What those exchange loops leave behind is kept: their bound
  // N - 1 is checked (N = -2147483648 stops here), and they end with X = N.
  // When they run, 2 <= N <= 3000, so their start value I + 1 and their
  // indices cannot fail a check.
  const std::int32_t last = checked_sub(N, 1);
  if (last >= 1) {
    std::sort(A + 1, A + N + 1);
    X = N;
  }

  // The first leg, from 0 to A[1].
  S = 1;
  if (A[1] <= D) {
    F = checked_sub(D, A[1]);
    X = checked_sub(D, F);
  } else {
    S = 0;
  }

  // The gaps between neighbours. Once the walk is impossible the remaining
  // gaps are still taken by the same rules, so their overflows still stop.
  for (I = 2; I <= N; ++I) {
    range_check(I, 1, 3000);
    const std::int32_t previous = checked_sub(I, 1);
    range_check(previous, 1, 3000);
    if (checked_sub(A[I], A[previous]) <= F) {
      F = checked_add(checked_sub(F, A[I]), A[previous]);
      X = checked_sub(checked_add(A[I], X), A[previous]);
    } else if (checked_sub(A[I], A[previous]) <= D) {
      // Reset: the rest of F and a whole D are spent waiting.
      X = checked_add(X, F);
      X = checked_add(X, D);
      F = checked_add(checked_sub(D, A[I]), A[previous]);
      X = checked_sub(checked_add(X, D), F);
    } else {
      S = 0;
    }
  }

  // The last leg, from A[N] to V; an N outside 1..3000 stops here.
  range_check(N, 1, 3000);
  if (checked_sub(V, A[N]) <= F) {
    F = checked_add(checked_sub(F, V), A[N]);
    X = checked_sub(checked_add(X, V), A[N]);
  } else if (checked_sub(V, A[N]) <= D) {
    X = checked_add(X, F);
    X = checked_add(X, D);
    F = checked_add(checked_sub(D, V), A[N]);
    X = checked_sub(checked_add(X, D), F);
  } else {
    S = 0;
  }

  write_int(S == 0 ? -1 : X, 0);
  io_check();
  write_ln();
  io_check();
}
