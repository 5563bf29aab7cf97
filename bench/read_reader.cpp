// SPDX-License-Identifier: 0BSD
// The read baseline of the programs on the plain reader: reads every integer
// token of standard input with reader::Input, as they do, and nothing else;
// prints a checksum of what it read.
#include <cstdint>
#include <cstdio>

#include "reader.hpp"

namespace {

reader::Input input;

}  // namespace

int main() {
  std::int64_t value = 0;
  std::uint64_t checksum = 0;
  while (input.read(value)) checksum = checksum * 31 + static_cast<std::uint64_t>(value);
  std::printf("%llu\n", static_cast<unsigned long long>(checksum));
  return 0;
}
