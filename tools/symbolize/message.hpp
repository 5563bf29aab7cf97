// SPDX-License-Identifier: 0BSD
// The run-time error message of a checked program, and the same message with
// each address named by its function and source line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace symbolize {

struct Message {
  int number = 0;
  std::uint32_t place = 0;           // the error place: just after the failing check's call, or a fault's place
  std::vector<std::uint32_t> trace;  // return addresses, innermost first; the last is main's return
};

// Finds the message in `text` (it may follow the program's own output, on the
// same line as its last bytes) and checks its form: the line "Runtime error
// <n> at $<8 hex digits>", the line "  $<the same digits>", one to 257 lines
// "  $<8 hex digits>", then an empty line or the end of the text. Lines may end
// with CR LF or LF alone. Returns "" and fills `message`, or says what is wrong.
std::string parse_message(std::string_view text, Message* message);

// One source place from addr2line: a function and its file:line.
struct Place {
  std::string function;   // "??" when unknown
  std::string file_line;  // "??:0" or "??:?" when unknown
};

// The places of one address: the innermost first, then the functions it was
// inlined into.
using Places = std::vector<Place>;

// Whether the message's number is that of a processor fault (200 division
// by zero, 202 stack overflow, 216 invalid memory access): its error place is
// then the faulting instruction itself, not the return address of a check's
// call.
bool is_fault(int number);

// The message's addresses in order: the error place, then the back-trace.
std::vector<std::uint32_t> addresses(const Message& message);

// The addresses to look up, in the same order: each return address one byte
// back, so that the call's own line is named, and a fault's place as it
// stands.
std::vector<std::uint32_t> lookups(const Message& message);

// addr2line's answer (run with -a -f -i), one entry per address asked.
std::vector<Places> parse_places(std::string_view answer);

// The message again, each address line followed by what it names. `places`
// holds one entry per address of `lookups`, in that order.
std::string annotate(const Message& message, const std::vector<Places>& places);

}  // namespace symbolize
