// Reads a crossgrid input exactly as crossgrid does, and nothing else.
#include <iostream>

int t, n, m;
int matrix[502][502];

void read(int& x) {
  int v;
  if (std::cin >> v) x = v;
}

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  unsigned checksum = 0;
  read(t);
  for (int k = 0; k < t; k++) {
    read(n);
    read(m);
    if (n > 500 || m > 500) return 1;
    for (int r = 1; r <= n; r++)
      for (int c = 1; c <= m; c++) read(matrix[r][c]);
  }
  for (auto& row : matrix)
    for (int cell : row) checksum = checksum * 31 + static_cast<unsigned>(cell);
  std::cout << checksum << '\n';
  return 0;
}
