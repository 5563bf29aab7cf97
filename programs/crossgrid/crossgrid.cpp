// SPDX-License-Identifier: 0BSD
// crossgrid: for each test case, reads a grid and covers cells holding 1 with
// five-cell crosses (a centre and its four edge neighbours), placed greedily
// in row-major order of their centres and numbered from 1. Prints the grid
// with every cell as its absolute value (a covered cell shows its cross
// number), or -1 when no cross was placed.
//
// The matrix is never cleared: row n+1 and column m+1, the border of the
// current grid, hold what earlier test cases left there.
#include <charconv>
#include <cstring>

#include "output.hpp"
#include "platform.hpp"
#include "reader.hpp"

int t, n, m;
int matrix[502][502];
int res;

// Input and output go through fixed buffers with read(2) and write(2): the
// program allocates nothing, so it runs under any memory limit that lets it
// start. A failed read leaves its variable unchanged and fails every later
// read, as the stream's formatted input does.
reader::Input input;
reader::Output<1 << 13> output;  // one line at a time: 500 cells of up to 10 digits

// Whether row r holds a 1 in columns 1..m. A row without one centres no
// cross, now or later in the scan (cells never become 1). Every cell is
// looked at, with no early way out, so that both compilers take the row a
// vector at a time.
bool row_has_one(int r) {
  bool one = false;
  for (int c = 1; c <= m; c++) one |= matrix[r][c] == 1;
  return one;
}

// A cross is placed where all five of its cells hold 1; its cells then hold
// the negated cross number, so they never take part in another cross.
void place_crosses() {
  res = 0;
  // The five cells are joined into one word, 0 exactly when all five hold
  // 1: one test, not a jump per cell for either compiler to make (on a grid
  // of random cells each would be mispredicted often). Rows of no 1 are
  // passed whole.
  for (int r = 1; r <= n; r++) {
    if (!row_has_one(r)) continue;
    for (int c = 1; c <= m; c++)
      if (((matrix[r][c] ^ 1) | (matrix[r][c - 1] ^ 1) | (matrix[r + 1][c] ^ 1) | (matrix[r][c + 1] ^ 1) |
           (matrix[r - 1][c] ^ 1)) == 0) {
        res++;
        matrix[r][c] = matrix[r][c - 1] = matrix[r + 1][c] = matrix[r][c + 1] = matrix[r - 1][c] = -res;
      }
  }
}

// Unsigned, so that a cell read as -2147483648 prints as 2147483648.
unsigned magnitude(int x) { return x < 0 ? 0u - static_cast<unsigned>(x) : static_cast<unsigned>(x); }

// Writes row r, every cell as its magnitude with nothing between them, and a
// line end, in one write.
bool write_row(int r) {
  char* const line = output.next();
  char* end = line;
  for (int c = 1; c <= m; c++) {
    const unsigned x = magnitude(matrix[r][c]);
    if (x < 10) {
      *end++ = static_cast<char>('0' + x);  // most cells: 0, 1 or a small cross number
    } else {
      end = std::to_chars(end, line + output.room(), x).ptr;
    }
  }
  *end++ = '\n';
  output.advance(static_cast<std::size_t>(end - line));
  return output.flush();
}

bool write_no_cross() {
  output.put("-1\n");
  return output.flush();
}

// Once a read of a test case's first number fails, every read before it in
// the run has been done and every later one fails: each remaining test case
// keeps the previous grid, whose every possible cross the previous scan
// placed (a centre it passed by has a cell that is not 1, and cells never
// become 1 again), so each prints -1. They are written in large pieces.
bool write_no_cross_times(long long count) {
  static char lines[3 << 13];  // "-1\n" repeated
  if (lines[0] == 0)
    for (std::size_t i = 0; i < sizeof lines; i += 3) std::memcpy(lines + i, "-1\n", 3);
  while (count > 0) {
    const long long part = count < static_cast<long long>(sizeof lines / 3) ? count : sizeof lines / 3;
    if (!reader::write_all(platform::standard_output, std::string_view(lines, static_cast<std::size_t>(part) * 3)))
      return false;
    count -= part;
  }
  return true;
}

int fail(const char* why) {
  reader::complain("crossgrid", why);
  return 1;
}

int main() {
  platform::keep_running_on_write_failures();

  input.read(t);
  for (int k = 0; k < t; k++) {
    if (!input.read(n)) {
      if (!write_no_cross_times(static_cast<long long>(t) - k)) return fail("cannot write standard output");
      break;
    }
    input.read(m);
    // A grid with no rows or no columns has no cell to read or scan, whatever
    // its other size (and the row loops are not run up to it); a larger one
    // would reach past the matrix.
    res = 0;
    if (n > 0 && m > 0) {
      if (n > 500 || m > 500) return fail("grid larger than 500 x 500");
      for (int r = 1; r <= n; r++) {
        // Four lone digits at once where they stand so, one cell at a time
        // elsewhere.
        for (int c = 1; c <= m;) {
          if (c + 3 <= m && input.read_four_lone_digits(&matrix[r][c])) {
            c += 4;
          } else {
            input.read(matrix[r][c]);
            c++;
          }
        }
      }
      place_crosses();
    }
    bool written = true;
    if (res <= 0) {
      written = write_no_cross();
    } else {
      for (int r = 1; r <= n && written; r++) written = write_row(r);
    }
    if (!written) return fail("cannot write standard output");
  }
  // A failed system read was taken as the end of the input; the results
  // written are those of the input read, but the run did not succeed.
  if (input.unreadable()) return fail("cannot read standard input");
  return 0;
}
