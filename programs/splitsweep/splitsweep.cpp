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

// A choice made by arithmetic rather than by a jump, as the choices of a
// merge are a coin toss for the processor on unsorted data: take(c) is all
// ones when c holds, else 0, and select(take(c), a, b) is a when c holds,
// else b.
constexpr std::uint32_t take(bool c) { return 0u - static_cast<std::uint32_t>(c); }
constexpr std::int32_t select(std::uint32_t pick, std::int32_t a, std::int32_t b) {
  const std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  return static_cast<std::int32_t>(ub ^ ((ua ^ ub) & pick));
}

// The smaller and the larger of two values, without a jump.
constexpr std::int32_t lower(std::int32_t a, std::int32_t b) { return select(take(b < a), b, a); }
constexpr std::int32_t upper(std::int32_t a, std::int32_t b) { return select(take(b < a), a, b); }

// MERGE keeps its own C and A, as the program names them; they hide the main
// program's reading variables of those names, which MERGE never uses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
// Combines the ascending runs K[P..S-1] and K[S..Z] into PO[P..Z] and copies
// that back into K; on equal values the right run's element goes first.
//
// The merge works from both ends at once: from the front it places the
// smallest elements, P, S and TR stepping up as in a merge from the front
// only, and from the back the largest, with BL, BR and TB stepping down from
// the last element of each run and of PO. The two ends are independent
// chains of work that the processor overlaps. As long as neither end has made
// more steps than the shorter run holds, no step can find a run exhausted, so
// those steps test nothing. SORTNI splits evenly, so that covers all of PO
// but the middle element when the left run is one longer, which one more
// front step places; runs of other lengths are finished by the plain front
// merge with its exhaustion tests.
CONRT_PROCEDURE void MERGE(std::int32_t P, std::int32_t S, std::int32_t Z) {
  std::int32_t TR = P;
  const std::int32_t C = P;  // the first index, for the copy back
  const std::int32_t D = S;  // the left run ends where the right run began
  if (TR > Z) return;        // nothing to fill and nothing to copy back
  // The right run ends before Z + 1. Formed once: it overflows only when Z is
  // the largest value, and then already at the first step, before any
  // element is placed.
  const std::int32_t Z1 = checked_add(Z, 1);

  const std::uint32_t left_count = at(D) - at(P), right_count = at(Z1) - at(S);
  // Runs that are in order already, the left run's last element below the
  // right run's first: the merge would place every element where it stands
  // and copy it back unchanged. Sorted input (intervals side by side) makes
  // nearly every merge one of these.
  if (left_count != 0 && right_count != 0 && K[at(checked_sub(D, 1))] < K[at(S)]) return;
  if (right_count == 1 && left_count - 1 < 2) {
    // One element on the right and one or two on the left: the merges at
    // the bottom of the sort, two thirds of all calls, placed by lower and
    // upper. The increments are those of a merge element by element; none
    // can overflow, as everything lies below Z + 1.
    const std::int32_t right = K[at(S)], first = K[at(P)];
    if (left_count == 1) {
      PO[at(TR)] = lower(first, right);
      TR = checked_add(TR, 1);
      PO[at(TR)] = upper(first, right);
    } else {
      const std::int32_t second = K[at(P) + 1];
      PO[at(TR)] = lower(first, right);
      TR = checked_add(TR, 1);
      PO[at(TR)] = upper(first, lower(second, right));
      TR = checked_add(TR, 1);
      PO[at(TR)] = upper(second, right);
      P = checked_add(P, 1);
    }
    P = checked_add(P, 1);
    S = checked_add(S, 1);
    TR = checked_add(TR, 1);
    for (std::int32_t A = C; A <= Z; ++A) K[at(A)] = PO[at(A)];
    return;
  }

  std::int32_t BL = checked_sub(D, 1), BR = Z, TB = Z;
  for (std::uint32_t steps = std::min(left_count, right_count); steps != 0; --steps) {
    // Here P < D and S < Z + 1, so P + 1 and S + 1 cannot overflow whichever
    // element is taken; both are formed before the choice, off the path a
    // step waits on, and each check fires exactly when the one after taking
    // that element would. The same holds for BL - 1 and BR - 1 at the back.
    {
      const std::int32_t left = K[at(P)], right = K[at(S)];
      const std::uint32_t pick_left = take(left < right);
      const std::int32_t next_P = checked_add(P, 1), next_S = checked_add(S, 1);
      PO[at(TR)] = select(pick_left, left, right);
      P = select(pick_left, next_P, P);
      S = select(pick_left, S, next_S);
      TR = checked_add(TR, 1);
    }
    {
      // The mirror image: on equal values the left element goes last.
      const std::int32_t left = K[at(BL)], right = K[at(BR)];
      const std::uint32_t pick_left = take(!(left < right));
      const std::int32_t next_BL = checked_sub(BL, 1), next_BR = checked_sub(BR, 1);
      PO[at(TB)] = select(pick_left, left, right);
      BL = select(pick_left, next_BL, BL);
      BR = select(pick_left, BR, next_BR);
      TB = checked_sub(TB, 1);
    }
  }

  if (TR == TB && P != D) {
    // The middle element when the left run is the longer: the smaller head,
    // or the left one when the right run is exhausted from the front.
    const bool right_done = S == Z1;
    const std::int32_t left = K[at(P)], right = K[at(right_done ? P : S)];
    const std::int32_t take_left = right_done | (left < right);
    PO[at(TR)] = select(take(take_left), left, right);
    P = checked_add(P, take_left);
    S = checked_add(S, take_left ^ 1);
    TR = checked_add(TR, 1);
  }
  while (TR <= TB) {
    if (S == Z1) {
      PO[at(TR)] = K[at(P)];
      P = checked_add(P, 1);
    } else if (P != D && K[at(P)] < K[at(S)]) {
      PO[at(TR)] = K[at(P)];
      P = checked_add(P, 1);
    } else {
      PO[at(TR)] = K[at(S)];
      S = checked_add(S, 1);
    }
    TR = checked_add(TR, 1);
  }

  // K[A] := PO[A] for A from C to Z, as one block copy.
  std::copy(&PO[at(C)], &PO[at(Z)] + 1, &K[at(C)]);
}
#pragma GCC diagnostic pop

// Sorts K[P..L] into ascending order; the left half takes the extra element.
CONRT_PROCEDURE void SORTNI(std::int32_t P, std::int32_t L) {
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
