// Reads a swapsweep input exactly as swapsweep does, and nothing else.
#include <cstdint>

#include "output.hpp"
#include "reader.hpp"

namespace {

constexpr std::int64_t capacity = 100002;

reader::Input input;
reader::Output<64> output;
std::int64_t n, x, y;

}  // namespace

int main() {
  std::uint64_t checksum = 0;
  input.read(n);
  for (std::int64_t i = 0; i < n; ++i) {
    const bool fresh = input.read(x);
    input.read(y);
    if (!fresh && i >= capacity) break;
    checksum = checksum * 31 + static_cast<std::uint64_t>(x) * 7 + static_cast<std::uint64_t>(y);
  }
  output.put_number(checksum);
  output.flush();
  return 0;
}
