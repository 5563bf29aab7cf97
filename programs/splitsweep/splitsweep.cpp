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

// Combines the ascending runs K[P..S-1] and K[S..Z] into PO[P..Z] and copies
// that back into K; on equal values the right run's element goes first.
CONRT_PROCEDURE void MERGE(std::int32_t P, std::int32_t S, std::int32_t Z) {
  std::int32_t TR = P;
  const std::int32_t C = P;  // the first index, for the copy back
  const std::int32_t D = S;  // the left run ends where the right run began
  while (TR <= Z) {
    if (S == checked_add(Z, 1)) {
      PO[TR] = K[P];
      P = checked_add(P, 1);
    } else if (P == D) {
      PO[TR] = K[S];
      S = checked_add(S, 1);
    } else {
      // Left if strictly smaller. On unsorted data this choice is a coin
      // toss for the processor, so it is made by arithmetic, not by a jump:
      // P + 1 after taking the left element, S + 1 after taking the right;
      // adding 0 to the other cannot overflow, so each check fires exactly
      // when its own + 1 would.
      const std::int32_t left = K[P], right = K[S];
      const std::int32_t take_left = left < right;  // 1 or 0
      const std::uint32_t pick = 0u - static_cast<std::uint32_t>(take_left);
      PO[TR] = static_cast<std::int32_t>(static_cast<std::uint32_t>(right) ^
                                         ((static_cast<std::uint32_t>(left) ^ static_cast<std::uint32_t>(right)) & pick));
      P = checked_add(P, take_left);
      S = checked_add(S, 1 - take_left);
    }
    TR = checked_add(TR, 1);
  }
  for (std::int32_t A = C; A <= Z; ++A) K[A] = PO[A];
}

// Sorts K[P..L] into ascending order; the left half takes the extra element.
CONRT_PROCEDURE void SORTNI(std::int32_t P, std::int32_t L) {
  if (P < L) {
    SORTNI(P, checked_add(P, L) / 2);
    SORTNI(checked_add(checked_add(P, L) / 2, 1), L);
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
