// Reads a crossgrid input exactly as crossgrid does, and nothing else.
#include "output.hpp"
#include "reader.hpp"

int t, n, m;
int matrix[502][502];
reader::Input input;
reader::Output<64> output;

int main() {
  unsigned checksum = 0;
  input.read(t);
  for (int k = 0; k < t; k++) {
    if (!input.read(n)) break;  // every later test case reads nothing
    input.read(m);
    if (n <= 0 || m <= 0) continue;
    if (n > 500 || m > 500) return 1;
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) input.read(matrix[r][c]);
  }
  for (auto& row : matrix)
    for (int cell : row) checksum = checksum * 31 + static_cast<unsigned>(cell);
  output.put_number(checksum);
  output.put('\n');
  output.flush();
  return 0;
}
