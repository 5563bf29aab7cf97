// SPDX-License-Identifier: 0BSD
#include "stop.hpp"

namespace harness {
namespace {

bool is_hex8(std::string_view s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

// Works from left to right, cutting each checked part off rest; a message that goes wrong midway
// leaves own and stop partly filled.
std::string parse_stop(std::string_view out, std::string* own, Stop* stop) {
  const std::string_view head = "Runtime error ";
  // The last match counts, so the same words printed earlier by the program stay in its own
  // output.
  std::size_t at = out.rfind(head);
  if (at == std::string_view::npos) return "no \"Runtime error \" in the output";
  *own = std::string(out.substr(0, at));
  std::string_view rest = out.substr(at + head.size());

  // First line: the number, " at $", the place.
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  // A number of 0 passes, but 05 does not: leading zeros are refused.
  if (digits == 0 || (digits > 1 && rest[0] == '0')) return "bad error number";
  stop->number = std::stoi(std::string(rest.substr(0, digits)));
  rest.remove_prefix(digits);
  if (rest.substr(0, 5) != " at $") return "missing \" at $\"";
  rest.remove_prefix(5);
  stop->place = std::string(rest.substr(0, 8));
  if (!is_hex8(stop->place)) return "error place is not 8 uppercase hex digits";
  rest.remove_prefix(8);
  if (rest.substr(0, 2) != "\r\n") return "first line does not end with CR LF";
  rest.remove_prefix(2);

  // Then "  $" lines: the place again, then the back-trace.
  std::vector<std::string> lines;
  while (rest.substr(0, 3) == "  $") {
    std::string_view digits8 = rest.substr(3, 8);
    if (!is_hex8(digits8)) return "address line without 8 uppercase hex digits";
    // The hex check has proved at least 11 characters here, so substr(11) cannot throw even when
    // the line end is missing.
    if (rest.substr(11, 2) != "\r\n") return "address line does not end with CR LF";
    lines.emplace_back(digits8);
    rest.remove_prefix(13);
  }
  if (lines.empty() || lines.front() != stop->place) return "second line does not repeat the error place";
  // The first address only repeats the place, so the trace starts at the second; begin() + 1
  // relies on the empty check above.
  stop->trace.assign(lines.begin() + 1, lines.end());
  if (stop->trace.empty()) return "no back-trace line";
  if (rest != "\r\n") return "message does not end with one empty CR LF line";
  return "";
}

}  // namespace harness
