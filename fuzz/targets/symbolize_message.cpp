// SPDX-License-Identifier: 0BSD
// The symbolizer's reading of a run-time error message. A message accepted
// is written again in its canonical form (uppercase digits, CR LF, the empty
// line) and read again the same; the same output handed over in pieces
// (as the symbolizer reads it, keeping only the message's own lines) is
// accepted exactly when the whole is, as the same message; and naming its
// addresses with any addr2line answer stays within its storage.
// Input: a byte whose low 6 bits give the pieces' size (1 to 64 bytes), a
// byte that places the addr2line answer (that many sixteenths of the rest,
// from its end), then the output and the answer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.hpp"
#include "message.hpp"
#include "message_window.hpp"

namespace {

std::string hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

std::string canonical(const symbolize::Message& message) {
  std::string text = "Runtime error " + std::to_string(message.number) + " at $" + hex8(message.place) + "\r\n";
  text += "  $" + hex8(message.place) + "\r\n";
  for (std::uint32_t address : message.trace) text += "  $" + hex8(address) + "\r\n";
  return text + "\r\n";
}

std::string show(const symbolize::Message& message) { return fuzz::quoted(canonical(message)); }

bool same(const symbolize::Message& a, const symbolize::Message& b) {
  return a.number == b.number && a.place == b.place && a.trace == b.trace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + (data[0] & 63);
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t answer_size = rest.size() * (data[1] & 15) / 16;
  const std::string output = rest.substr(0, rest.size() - answer_size), answer = rest.substr(output.size());

  symbolize::Message whole;
  const bool accepted = symbolize::parse_message(output, &whole).empty();

  symbolize::MessageWindow window;
  for (std::size_t at = 0; at < output.size() && !window.full(); at += piece)
    window.add(std::string_view(output).substr(at, piece));
  symbolize::Message kept;
  const bool kept_accepted = symbolize::parse_message(window.text(), &kept).empty();
  if (kept_accepted != accepted || (accepted && !same(whole, kept)))
    fuzz::differ("the message read in pieces differs from the whole",
                 "output " + fuzz::quoted(output) + ", pieces of " + std::to_string(piece) + ": whole " +
                     (accepted ? show(whole) : "refused") + ", in pieces " + (kept_accepted ? show(kept) : "refused"));
  if (!accepted) return 0;

  symbolize::Message again;
  const std::string problem = symbolize::parse_message(canonical(whole), &again);
  if (!problem.empty() || !same(whole, again))
    fuzz::differ("the canonical form reads otherwise", "output " + fuzz::quoted(output) + ": " + show(whole) +
                                                           " read again: " + (problem.empty() ? show(again) : problem));
  if (whole.trace.empty() || whole.trace.size() > 257)
    fuzz::differ("a back-trace of a length no message has", show(whole));

  const std::vector<std::uint32_t> asked = symbolize::lookups(whole);
  if (asked.size() != whole.trace.size() + 1) fuzz::differ("lookups", show(whole));
  const std::string named = symbolize::annotate(whole, symbolize::parse_places(answer));
  // The named message keeps each address line's address, in order.
  const std::vector<std::uint32_t> shown = symbolize::addresses(whole);
  std::size_t from = named.find('\n') + 1;
  for (std::uint32_t address : shown) {
    if (named.compare(from, 11, "  $" + hex8(address)) != 0)
      fuzz::differ("the named message lost an address", show(whole) + " named " + fuzz::quoted(named));
    from = named.find('\n', from) + 1;
  }
  return 0;
}
