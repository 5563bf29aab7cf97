// Reads a gapwalk input exactly as gapwalk does, and nothing else; writes a
// checksum of what it read.
#include <cstdint>

#include "conrt.hpp"

using namespace conrt;

std::int32_t N, V, D;
std::int32_t A[3001];
std::int32_t I;

int main() {
  read_int(N);
  io_check();
  read_int(V);
  io_check();
  read_int(D);
  io_check();
  read_end();
  io_check();
  for (I = 1; I <= N; ++I) {
    range_check(I, 1, 3000);
    read_int(A[I]);
    io_check();
    read_ln();
    io_check();
  }

  std::uint32_t checksum = static_cast<std::uint32_t>(N) ^ static_cast<std::uint32_t>(V) ^ static_cast<std::uint32_t>(D);
  for (std::int32_t a : A) checksum = checksum * 31 + static_cast<std::uint32_t>(a);
  write_int(static_cast<std::int32_t>(checksum), 0);
  io_check();
  write_ln();
  io_check();
}
