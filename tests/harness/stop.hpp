// SPDX-License-Identifier: 0BSD
// The run-time error message that a checked program writes after its own
// output, taken apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harness {

struct Stop {
  int number = 0;
  std::string place;               // 8 uppercase hexadecimal digits
  std::vector<std::string> trace;  // the back-trace addresses, innermost first
};

// Splits `out` into the program's own output and a well-formed run-time error
// message at its end. Returns an empty string when the message is well formed,
// else a description of what is wrong; fills `own` and `stop`.
std::string parse_stop(std::string_view out, std::string* own, Stop* stop);

}  // namespace harness
