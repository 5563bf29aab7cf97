// Reads a splitsweep input exactly as splitsweep does, and nothing else;
// writes a checksum of what it read.
#include <cstdint>

#include "conrt.hpp"

using namespace conrt;

constexpr std::int32_t capacity = 100000;
std::int32_t N, A, B, C;

int main() {
  read_int(N);
  io_check();
  read_end();
  io_check();

  std::uint32_t checksum = static_cast<std::uint32_t>(N);
  for (A = 1; A <= N; ++A) {
    read_int(B);
    io_check();
    read_int(C);
    io_check();
    read_end();
    io_check();
    range_check(A, 0, capacity);
    checksum = (checksum * 31 + static_cast<std::uint32_t>(B)) * 31 + static_cast<std::uint32_t>(C);
  }
  write_int(static_cast<std::int32_t>(checksum), 0);
  io_check();
  write_end();
  io_check();
}
