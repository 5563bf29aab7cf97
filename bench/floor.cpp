// SPDX-License-Identifier: 0BSD
// The floor of every benchmark: reads all of standard input with read(2) into
// one reused 128 KiB buffer and does nothing else.
#include <unistd.h>

namespace {

char buffer[1 << 17];

}  // namespace

int main() {
  while (::read(0, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
