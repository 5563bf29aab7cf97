// sortdown: reads a count and that many integers ("%i" forms: decimal, octal
// after a leading 0, hexadecimal after 0x) and prints them largest first, one
// per line.
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <iostream>

int a[105];

// The sort's ordering: a goes before b when it is larger.
int s1(int a, int b) { return a > b ? 1 : 0; }

// Once one read has failed, every later read fails too.
bool input_failed = false;

// Reads one "%i" value into x. A failed read leaves x unchanged. The value is
// converted at 64 bits so that one outside 32 bits is seen and refused
// instead of being cut down to 32 bits.
bool read_value(int& x) {
  long long v;
  if (input_failed || std::scanf("%lli", &v) != 1 || v < INT_MIN || v > INT_MAX) {
    input_failed = true;
    return false;
  }
  x = static_cast<int>(v);
  return true;
}

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is then a failed write
  int n;
  if (!read_value(n)) {
    std::cerr << "sortdown: cannot read the count\n";
    return 1;
  }
  if (n > 105) {
    std::cerr << "sortdown: more than 105 numbers\n";
    return 1;
  }
  if (n < 0) n = 0;  // a negative count is an empty list
  for (int i = 0; i < n; i++) read_value(a[i]);
  std::sort(a, a + n, s1);
  for (int i = 0; i < n; i++) std::cout << a[i] << '\n' << std::flush;
  if (!std::cout) {
    std::cerr << "sortdown: cannot write standard output\n";
    return 1;
  }
  // A failed system read was taken as the end of the input; the numbers
  // written are those read, but the run did not succeed.
  if (std::ferror(stdin)) {
    std::cerr << "sortdown: cannot read standard input\n";
    return 1;
  }
  return 0;
}
