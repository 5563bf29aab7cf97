// Reads a majcost input exactly as majcost does, and nothing else.
#include <cstring>
#include <iomanip>
#include <iostream>

int main() {
  char word[101];
  std::cin >> std::setw(sizeof word) >> word;
  if (!std::cin) return 1;
  std::cin.peek();
  std::cout << std::strlen(word) << '\n';
  return 0;
}
