// crossgrid: for each test case, reads a grid and covers cells holding 1 with
// five-cell crosses (a centre and its four edge neighbours), placed greedily
// in row-major order of their centres and numbered from 1. Prints the grid
// with every cell as its absolute value (a covered cell shows its cross
// number), or -1 when no cross was placed.
//
// The matrix is never cleared: row n+1 and column m+1, the border of the
// current grid, hold what earlier test cases left there.
#include <charconv>
#include <csignal>
#include <iostream>

int t, n, m;
int matrix[502][502];
int res;

// Reads one value into x. A failed read leaves x unchanged (the stream itself
// would store a limit for an out-of-range value) and fails every later read.
void read(int& x) {
  int v;
  if (std::cin >> v) x = v;
}

// A cross is placed where all five of its cells hold 1; its cells then hold
// the negated cross number, so they never take part in another cross.
void place_crosses() {
  res = 0;
  for (int r = 1; r <= n; r++)
    for (int c = 1; c <= m; c++)
      if (matrix[r][c] == 1 && matrix[r][c - 1] == 1 && matrix[r + 1][c] == 1 && matrix[r][c + 1] == 1 &&
          matrix[r - 1][c] == 1) {
        res++;
        matrix[r][c] = matrix[r][c - 1] = matrix[r + 1][c] = matrix[r][c + 1] = matrix[r - 1][c] = -res;
      }
}

// Unsigned, so that a cell read as -2147483648 prints as 2147483648.
unsigned magnitude(int x) { return x < 0 ? 0u - static_cast<unsigned>(x) : static_cast<unsigned>(x); }

// Writes row r, every cell as its magnitude with nothing between them, and a
// line end. The row is formatted here and written in one piece: a stream
// insertion per cell would cost more than reading the cell did.
void write_row(int r) {
  char line[500 * 10 + 1];  // up to 500 cells of up to 10 digits, and the line end
  char* end = line;
  for (int c = 1; c <= m; c++) end = std::to_chars(end, line + sizeof line, magnitude(matrix[r][c])).ptr;
  *end++ = '\n';
  std::cout.write(line, end - line) << std::flush;
}

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is then a failed write
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);  // every line end flushes, so output never waits on input

  read(t);
  for (int k = 0; k < t; k++) {
    read(n);
    read(m);
    if (n > 500 || m > 500) {
      std::cerr << "crossgrid: grid larger than 500 x 500\n";
      return 1;
    }
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) read(matrix[r][c]);
    place_crosses();
    if (res <= 0) {
      std::cout << "-1\n" << std::flush;
    } else {
      for (int r = 1; r <= n; r++) write_row(r);
    }
    if (!std::cout) {
      std::cerr << "crossgrid: cannot write standard output\n";
      return 1;
    }
  }
  // A failed system read was taken as the end of the input; the results
  // written are those of the input read, but the run did not succeed.
  if (std::cin.bad()) {
    std::cerr << "crossgrid: cannot read standard input\n";
    return 1;
  }
  return 0;
}
