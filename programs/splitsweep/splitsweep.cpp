// SPDX-License-Identifier: 0BSD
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

NIZ BE;           // starts, ascending after the sort
NIZ EN;           // ends, ascending after the sort
NIZ PO;           // the array K takes turns with in the sort
std::int32_t* K;  // the array SORTNI and MERGE work on: BE, then EN, sorted where it stands
std::int32_t N, A, B, C, NUM, MAX;

// An index known to be in 0..capacity, widened without a sign extension.
constexpr std::uint32_t at(std::int32_t index) { return static_cast<std::uint32_t>(index); }

// MERGE's first index C hides the main program's reading variable C, which
// MERGE never uses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
// Combines the ascending runs K[P..S-1] and K[S..Z] into PO[P..Z] and copies
// that back into K, as far as anything can tell: K and PO take turns instead.
// Each run is in `left` or `right` (K or PO, whichever its sort left it in);
// the merge writes the merged part into the other array and says which array
// holds it, so that nothing is copied back (SORTNI's caller puts the whole
// sort into K at the end). On equal values the right run's element goes
// first (equal values are equal integers, so the order among them does not
// show). The merge itself is merge_into (merge.hpp), without a jump on the
// values.
//
// The sums a merge taking one element per step would check: Z + 1 in every
// step's test for an exhausted right run, and after every step the next
// index into PO and P + 1 or S + 1. Z + 1 is formed first, checked, as the
// first step would form it; every later sum lies between P + 1 and Z + 1
// (the left run ends at S, the right one and PO's part at Z + 1), so when
// Z + 1 does not overflow none of them can: their checks could never fire,
// and merge_into adds plainly.
CONRT_PROCEDURE std::int32_t* MERGE(std::int32_t P, std::int32_t S, std::int32_t Z, std::int32_t* left,
                                    std::int32_t* right) {
  const std::int32_t C = P;  // the first index
  const std::int32_t D = S;  // the left run ends where the right run began
  if (P > Z) return left;    // nothing to fill
  const std::int32_t Z1 = checked_add(Z, 1);

  const std::uint32_t left_count = at(D) - at(P), right_count = at(Z1) - at(S);
  // Runs in different arrays: the right one joins the left one, in the part
  // of that array that is free for it.
  if (right != left) std::copy(&right[at(S)], &right[at(Z)] + 1, &left[at(S)]);
  // Runs that are in order already, the left run's last element below the
  // right run's first: the merge would place every element where it stands,
  // so they stay where they are. Sorted input (intervals side by side) makes
  // nearly every merge one of these.
  if (left_count != 0 && right_count != 0 && left[at(D) - 1] < left[at(S)]) return left;

  std::int32_t* const merged = left == K ? PO : K;
  splitsweep::merge_into(&left[at(C)], left_count, &left[at(S)], right_count, &merged[at(C)]);
  return merged;
}
#pragma GCC diagnostic pop

// Sorts K[P..L] into ascending order, the left half taking the extra element;
// returns the array that holds the sorted part at P..L: K, or PO, with which
// K takes turns in MERGE.
CONRT_PROCEDURE std::int32_t* SORTNI(std::int32_t P, std::int32_t L) {
  if (P < L && at(L) - at(P) < 2 * splitsweep::few_most) {
    // A few elements (the bottom of the sort, most of its calls) are sorted
    // here in one go rather than by the calls below, which would leave them
    // in the same ascending order: up to few_most at once, up to twice as
    // many as the two halves the calls below would make, each sorted at
    // once, and their merge. Of the checks those calls make, P + L comes
    // first and is made here; every later sum lies between P + 1 and
    // L + L - 1 (the halves' P + L, M + 1, and MERGE's Z + 1 and steps, all
    // within P..L + 1), so for P >= 1 and L within the capacity of 100000 none
    // of them can overflow, here or in the calls they stand for.
    checked_add(P, L);
    std::int32_t* const first = &K[at(P)];
    const std::uint32_t count = at(L) - at(P) + 1;
    if (count <= splitsweep::few_most) {
      splitsweep::sort_few(first, count);
      return K;
    }
    const std::uint32_t left_count = count - count / 2;  // the left half takes the extra element
    std::int32_t* const second = first + left_count;
    splitsweep::sort_few(first, left_count);
    splitsweep::sort_few(second, count / 2);
    if (second[-1] < second[0]) return K;  // in order already, as MERGE leaves such halves
    splitsweep::merge_into(first, left_count, second, count / 2, &PO[at(P)]);
    return PO;
  }
  // A half of one element is sorted as it stands in K, and SORTNI on it
  // would do nothing at all (no check, no merge): half of all calls, saved.
  std::int32_t *left = K, *right = K;
  if (P < L) {
    const std::int32_t first_end = checked_add(P, L) / 2;
    if (first_end != P) left = SORTNI(P, first_end);
    const std::int32_t second_start = checked_add(checked_add(P, L) / 2, 1);
    if (second_start != L) right = SORTNI(second_start, L);
  }
  // Also for P > L, where the merge has nothing to do.
  if (P != L) return MERGE(P, checked_add(checked_add(P, L) / 2, 1), L, left, right);
  return K;
}

// SORTNI(1, count) on `values`, its result in `values`. The sort works on
// the array where it stands (K points at it) instead of a copy in an array of
// its own: the same order, two passes over the array fewer.
void sort_in_place(std::int32_t* values, std::int32_t count) {
  K = values;
  const std::int32_t* const sorted = SORTNI(1, count);
  if (sorted != K && count >= 1) std::copy(&PO[1], &PO[at(count)] + 1, &K[1]);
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

  sort_in_place(BE, N);
  sort_in_place(EN, N);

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
