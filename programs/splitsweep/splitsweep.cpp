// splitsweep: the largest number of open intervals (centre - |radius|,
// centre + |radius|) that share a point. The starts and the ends are sorted
// separately by a top-down merge sort and then swept together, ends before
// starts at equal coordinates, so touching intervals and intervals of radius 0
// never count as overlapping.
//
// On the checked runtime with overflow checks (215) on every addition and
// subtraction of the program; array indices are not checked, except that a
// count above the capacity of 100000 intervals stops with 201 at the first
// store beyond it.
#include <algorithm>
#include <cstdint>

#include "conrt.hpp"
#include "merge.hpp"
#include "sort_few.hpp"

using namespace conrt;

constexpr std::int32_t capacity = 100000;
using NIZ = std::int32_t[capacity + 1];  // indices 0..100000; intervals at 1..N

NIZ BE;  // starts, ascending after the sort
NIZ EN;  // ends, ascending after the sort
NIZ K;   // the array SORTNI and MERGE work on
NIZ PO;  // MERGE's buffer
std::int32_t N, A, B, C, NUM, MAX;

// An index known to be in 0..capacity, widened without a sign extension.
constexpr std::uint32_t at(std::int32_t index) { return static_cast<std::uint32_t>(index); }

// MERGE's first index C hides the main program's reading variable C, which
// MERGE never uses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
// Combines the ascending runs K[P..S-1] and K[S..Z] into PO[P..Z] and copies
// that back into K; on equal values the right run's element goes first (equal
// values are equal integers, so the order among them does not show). The
// merge itself is merge_into (merge.hpp), without a jump on the values.
//
// The sums a merge taking one element per step would check: Z + 1 in every
// step's test for an exhausted right run, and after every step the next
// index into PO and P + 1 or S + 1. Z + 1 is formed first, checked, as the
// first step would form it; every later sum lies between P + 1 and Z + 1
// (the left run ends at S, the right one and PO's part at Z + 1), so when
// Z + 1 does not overflow none of them can: their checks could never fire,
// and merge_into adds plainly.
CONRT_PROCEDURE void MERGE(std::int32_t P, std::int32_t S, std::int32_t Z) {
  const std::int32_t C = P;  // the first index, for the copy back
  const std::int32_t D = S;  // the left run ends where the right run began
  if (P > Z) return;         // nothing to fill and nothing to copy back
  const std::int32_t Z1 = checked_add(Z, 1);

  const std::uint32_t left_count = at(D) - at(P), right_count = at(Z1) - at(S);
  // Runs that are in order already, the left run's last element below the
  // right run's first: the merge would place every element where it stands
  // and copy it back unchanged. Sorted input (intervals side by side) makes
  // nearly every merge one of these.
  if (left_count != 0 && right_count != 0 && K[at(D) - 1] < K[at(S)]) return;

  splitsweep::merge_into(&K[at(P)], left_count, &K[at(S)], right_count, &PO[at(P)]);

  // The merged part back into K, in one block.
  std::copy(&PO[at(C)], &PO[at(Z)] + 1, &K[at(C)]);
}
#pragma GCC diagnostic pop

// Sorts K[P..L] into ascending order; the left half takes the extra element.
CONRT_PROCEDURE void SORTNI(std::int32_t P, std::int32_t L) {
  if (P < L && at(L) - at(P) < splitsweep::few_most) {
    // A few elements (the bottom of the sort, most of its calls) are sorted
    // here in one go rather than by the calls below, which would leave them
    // in the same ascending order. Of the checks those calls make, P + L
    // comes first and is made here; every later sum lies between P + 1 and
    // L + L - 1 (the halves' P + L, M + 1, and MERGE's Z + 1 and steps, all
    // within P..L + 1), so for P >= 1 and L within the capacity of 100000 none
    // of them can overflow, here or in the calls they stand for.
    checked_add(P, L);
    splitsweep::sort_few(&K[at(P)], at(L) - at(P) + 1);
    return;
  }
  if (P < L) {
    // A half of one element is sorted as it stands, and SORTNI on it would
    // do nothing at all (no check, no merge): half of all calls, saved.
    const std::int32_t first_end = checked_add(P, L) / 2;
    if (first_end != P) SORTNI(P, first_end);
    const std::int32_t second_start = checked_add(checked_add(P, L) / 2, 1);
    if (second_start != L) SORTNI(second_start, L);
  }
  // Also for P > L, where the merge has nothing to do.
  if (P != L) MERGE(P, checked_add(checked_add(P, L) / 2, 1), L);
}

// |value| as the processor forms it: -2147483648 stays -2147483648.
std::int32_t magnitude(std::int32_t value) {
  return value < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value)) : value;
}

int main() {
  read_int(N);
  io_check();
  read_end();
  io_check();

  for (A = 1; A <= N; ++A) {
    read_int(B);
    io_check();
    read_int(C);
    io_check();
    read_end();
    io_check();
    // A pair beyond the capacity is read, then refused before it is stored.
    range_check(A, 0, capacity);
    BE[A] = checked_sub(B, magnitude(C));
    EN[A] = checked_add(magnitude(C), B);
  }

  for (A = 1; A <= N; ++A) K[A] = BE[A];
  SORTNI(1, N);
  for (A = 1; A <= N; ++A) BE[A] = K[A];

  for (A = 1; A <= N; ++A) K[A] = EN[A];
  SORTNI(1, N);
  for (A = 1; A <= N; ++A) EN[A] = K[A];

  // A counts the starts taken, B the ends; MAX is updated after starts only.
  A = 0;
  B = 0;
  NUM = 0;
  MAX = 0;
  while (A < N || B < N) {
    if (B == N || (A < N && BE[checked_add(A, 1)] < EN[checked_add(B, 1)])) {
      NUM = checked_add(NUM, 1);
      A = checked_add(A, 1);
      if (NUM > MAX) MAX = NUM;
    } else {
      NUM = checked_sub(NUM, 1);
      B = checked_add(B, 1);
    }
  }

  write_int(MAX, 0);
  io_check();
  write_end();
  io_check();
}
