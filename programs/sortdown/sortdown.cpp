// SPDX-License-Identifier: 0BSD
// sortdown: reads a count and that many integers ("%i" forms: decimal, octal
// after a leading 0, hexadecimal after 0x) and prints them largest first, one
// per line.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "output.hpp"
#include "platform.hpp"
#include "scan.hpp"

int a[105];

// The sort's ordering: a goes before b when it is larger. Its parameter a
// hides the array a, which it never uses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
int s1(int a, int b) { return a > b ? 1 : 0; }
#pragma GCC diagnostic pop

namespace {

// Standard input, read as the plain programs' reader reads it. Static, like
// the numbers: the buffer is in place before the first statement, and no
// stack or heap is needed for it.
sortdown::Scanner<> in;

int complain(const char* what) {
  reader::complain("sortdown", what);
  return 1;
}

// One value and its line end in one write: the line is out when this returns.
bool write_line(int v) {
  char line[16];
  char* end = std::to_chars(line, line + sizeof line - 1, v).ptr;
  *end++ = '\n';
  return reader::write_all(platform::standard_output, std::string_view(line, static_cast<std::size_t>(end - line)));
}

// A failed read leaves its value unchanged.
void read_value(int& x) {
  std::int32_t v;
  if (in.read(v)) x = v;
}

}  // namespace

int main() {
  platform::keep_running_on_write_failures();
  std::int32_t n;
  if (!in.read(n)) return complain(in.unreadable ? "cannot read standard input" : "cannot read the count");
  if (n > 105) return complain("more than 105 numbers");
  if (n < 0) n = 0;  // a negative count is an empty list
  for (int i = 0; i < n; i++) read_value(a[i]);
  std::sort(a, a + n, s1);
  for (int i = 0; i < n; i++)
    if (!write_line(a[i])) return complain("cannot write standard output");
  // A failed system read was taken as the end of the input; the numbers
  // written are those read, but the run did not succeed.
  if (in.unreadable) return complain("cannot read standard input");
  return 0;
}
