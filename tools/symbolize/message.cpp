// SPDX-License-Identifier: 0BSD
#include "message.hpp"

#include <cstdio>

namespace symbolize {
namespace {

constexpr std::string_view head = "Runtime error ";
constexpr std::string_view address_lead = "  $";
// A back-trace this long may have been cut before main's return.
constexpr std::size_t console_trace_limit = 9;
// The longest back-trace, written when the output is no terminal.
constexpr std::size_t trace_limit = 257;

// The lines are views into `text`, which must outlive them. A final newline adds no empty line:
// "a\n\nb\r\n" gives "a", "" and "b".
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // For a last line without a newline, `end + 1` would wrap to 0, nothing would be removed and
    // the loop would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Exactly 8 hexadecimal digits.
bool parse_address(std::string_view digits, std::uint32_t* address) {
  // Eight digits fill the 32 bits exactly, so the shifts below lose nothing; anything after the
  // digits is refused here too.
  if (digits.size() != 8) return false;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = hex_value(c);
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  *address = value;
  return true;
}

// "  $" and 8 hexadecimal digits.
bool parse_address_line(std::string_view line, std::uint32_t* address) {
  // The prefix test must come first: on a line shorter than the lead, the second substr() could
  // start past the end and throw.
  return line.substr(0, address_lead.size()) == address_lead &&
         parse_address(line.substr(address_lead.size()), address);
}

// "<n> at $<8 hex digits>" after "Runtime error ", n of 1 to 5 digits up to 65535.
bool parse_head(std::string_view rest, Message* message) {
  // Up to six digits are read, one more than allowed: enough to notice a number that is too long,
  // while `number` stays at most 999999 and cannot overflow.
  std::size_t digits = 0;
  int number = 0;
  while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9')
    number = number * 10 + (rest[digits++] - '0');
  if (digits == 0 || digits > 5 || number > 65535) return false;
  rest.remove_prefix(digits);
  constexpr std::string_view at = " at $";
  if (rest.substr(0, at.size()) != at) return false;
  // The number is stored before the address is checked, so on failure `message` may be half
  // filled; parse_message() passes a local one.
  message->number = number;
  return parse_address(rest.substr(at.size()), &message->place);
}

std::string line_problem(std::size_t index, const char* what) {
  return "line " + std::to_string(index + 1) + ": " + what;
}

std::string address_text(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", address);
  return text;
}

// A function's name without the marks of a part split off by the compiler
// ("main.cold", "f(int) [clone .cold]"): the source names the function.
std::string source_function(std::string name) {
  // This mark is cut first, since it may itself contain ".cold": cutting "f(int) [clone .cold]"
  // there would leave "f(int) [clone ".
  const std::size_t clone = name.find(" [clone .");
  if (clone != std::string::npos) name.erase(clone);
  const std::size_t part = name.find(".cold");
  // A name that begins with ".cold" is kept whole, as cutting it would leave nothing.
  if (part != std::string::npos && part > 0) name.erase(part);
  return name;
}

bool known(const Places& places) { return !places.empty() && places.front().file_line.substr(0, 2) != "??"; }

std::string describe(const Places& places) {
  if (places.empty()) return "(no answer)";
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    text += i == 0 ? "" : ", inlined into ";
    text += places[i].function + " at " + places[i].file_line;
  }
  return text;
}

}  // namespace

// The first line containing the head decides; if it is malformed, no later one is tried.
// `*message` is assigned only at the end, so it is unchanged when a problem is returned.
std::string parse_message(std::string_view text, Message* message) {
  const auto lines = split_lines(text);
  std::size_t at = 0;
  while (at < lines.size() && lines[at].find(head) == std::string_view::npos) ++at;
  if (at == lines.size()) return "no line \"Runtime error <n> at $<8 hexadecimal digits>\"";
  Message found;
  if (!parse_head(lines[at].substr(lines[at].find(head) + head.size()), &found))
    return line_problem(at, "expected \"Runtime error <n> at $<8 hexadecimal digits>\" (n at most 65535)");
  ++at;
  std::uint32_t repeated = 0;
  // When the text ends early, the problem names the line after the last one. The end is tested
  // first so that `lines[at]` is not read outside the vector.
  if (at == lines.size() || !parse_address_line(lines[at], &repeated))
    return line_problem(at, "expected \"  $\" and the error place's 8 hexadecimal digits");
  if (repeated != found.place) return line_problem(at, "does not repeat the error place");
  for (++at; at < lines.size() && !lines[at].empty(); ++at) {
    std::uint32_t address = 0;
    if (!parse_address_line(lines[at], &address))
      return line_problem(at, "expected \"  $\" and 8 hexadecimal digits, or an empty line");
    // Tested before the push, so 257 addresses are accepted and a further address line is refused.
    if (found.trace.size() == trace_limit) return line_problem(at, "more than 257 back-trace lines");
    found.trace.push_back(address);
  }
  if (found.trace.empty()) return "no back-trace line after the error place";
  *message = found;
  return "";
}

bool is_fault(int number) { return number == 200 || number == 202 || number == 216; }

std::vector<std::uint32_t> addresses(const Message& message) {
  std::vector<std::uint32_t> all = {message.place};
  all.insert(all.end(), message.trace.begin(), message.trace.end());
  return all;
}

std::vector<std::uint32_t> lookups(const Message& message) {
  std::vector<std::uint32_t> all = addresses(message);
  // A return address may already belong to the next source line; one byte back lies within the
  // call. With place 1000 and trace 1050 (hexadecimal), number 201 gives 0FFF and 104F, but fault
  // 216 gives 1000 and 104F.
  for (std::size_t i = is_fault(message.number) ? 1 : 0; i < all.size(); ++i) --all[i];
  return all;
}

std::vector<Places> parse_places(std::string_view answer) {
  std::vector<Places> all;
  const auto lines = split_lines(answer);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // With -a, addr2line prints each address on a line of its own, which opens a new entry. The
    // pairs of lines that follow, more than one for inlined code, go to that entry.
    if (lines[i].substr(0, 2) == "0x") {
      all.emplace_back();
      continue;
    }
    // Lines before the first address are dropped, and so is a function line at the very end with
    // no file line after it.
    if (all.empty() || i + 1 >= lines.size()) continue;
    std::string_view file_line = lines[i + 1];
    file_line = file_line.substr(0, file_line.find(" (discriminator"));
    all.back().push_back({source_function(std::string(lines[i])), std::string(file_line)});
    // The file line is used up as well, so with the loop's own step the next pair is reached.
    ++i;
  }
  return all;
}

std::string annotate(const Message& message, const std::vector<Places>& places) {
  // An index beyond `places` gives an empty list, which describe() turns into "(no answer)", so a
  // short answer does no harm.
  const auto places_of = [&](std::size_t index) { return index < places.size() ? places[index] : Places{}; };
  std::string out = std::string(head) + std::to_string(message.number) + " at $" + address_text(message.place) + "\n";
  out += "  $" + address_text(message.place) + "  " + describe(places_of(0)) + "\n";
  for (std::size_t i = 0; i < message.trace.size(); ++i) {
    out += "  $" + address_text(message.trace[i]) + "  ";
    // Entry 0 belongs to the error place, so the back-trace's entries start at 1.
    const Places here = places_of(i + 1);
    const bool last = i + 1 == message.trace.size();
    // A trace of under 9 addresses was not cut, so its last is main's return, whatever was looked
    // up. From 9 on the lookup decides: a ninth address with a known source line means the trace
    // was cut, an unknown one means start-up code.
    if (last && (message.trace.size() < console_trace_limit || !known(here))) {
      out += "start-up code (main's return, outside the program)\n";
    } else if (last) {
      out += describe(here) + " (the back-trace was cut off here)\n";
    } else {
      out += describe(here) + "\n";
    }
  }
  return out;
}

}  // namespace symbolize
