// Reads an addpair input exactly as addpair does, and nothing else.
#include <cstdint>

#include "conrt.hpp"

using namespace conrt;

int main() {
  std::int32_t a, b;
  read_int(a);
  io_check();
  read_int(b);
  io_check();
  read_ln();
  io_check();
  write_int(a ^ b, 0);
  io_check();
  write_end();
  io_check();
}
