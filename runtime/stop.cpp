// SPDX-License-Identifier: 0BSD
#include "stop.hpp"

#include <cstring>

#include "conrt.hpp"
#include "number_text.hpp"
#include "platform.hpp"
#include "streams.hpp"

namespace conrt {

namespace detail {

namespace {

// ---- The module map ----

constexpr int module_limit = 64;
platform::Module modules[module_limit];
int module_count = 0;

bool inside(const platform::Module& module, std::uintptr_t address) {
  return address >= module.low && address < module.high;
}

// An address as its offset from the start of its module, so that the message
// is the same from run to run.
std::uint32_t offset(std::uintptr_t address) {
  for (int i = 0; i < module_count; ++i)
    if (inside(modules[i], address)) return static_cast<std::uint32_t>(address - modules[i].low);
  return static_cast<std::uint32_t>(address);
}

// ---- The back-trace ----

constexpr int trace_limit_console = 9;
constexpr int trace_limit_other = 257;

struct Trace {
  std::uintptr_t place;  // the frame that holds the failing check
  bool found;            // that frame has been reached
  int count, limit;
  std::uintptr_t returns[trace_limit_other];
};

// Walks the stack outwards: skips the stop's own frames up to the one that
// holds the error place, then takes each routine's return address; the walk
// ends with main's return into the start-up code.
bool take_frame(std::uintptr_t address, void* data) {
  auto& trace = *static_cast<Trace*>(data);
  if (!trace.found) {
    trace.found = address == trace.place;
    return true;
  }
  trace.returns[trace.count++] = address;
  return trace.count < trace.limit;
}

// ---- The message ----

void put_message_line(const char* text, std::size_t length) {
  put(messages, text, length);
  put(messages, line_end, sizeof line_end);
  if (messages.console) write_out(messages);
}

void put_address_line(const char* lead, std::uint32_t address) {
  static constexpr char hex[] = "0123456789ABCDEF";
  char line[32];
  std::size_t length = std::strlen(lead);
  std::memcpy(line, lead, length);
  for (int shift = 28; shift >= 0; shift -= 4) line[length++] = hex[(address >> shift) & 0xF];
  put_message_line(line, length);
}

// ---- Processor faults ----

[[maybe_unused]] void on_fault(platform::Fault fault, std::uintptr_t place) {
  stop_at(static_cast<std::uint16_t>(fault), place);
}

}  // namespace

void prepare_stop() {
  module_count = platform::list_modules(modules, module_limit);
#ifndef CONRT_LEAVE_FAULTS  // fuzzing builds leave faults to the sanitizers and the fuzzer
  platform::catch_faults(on_fault);
#endif
}

void stop_at(std::uint16_t number, std::uintptr_t place) {
  Trace trace{place, false, 0, messages.console ? trace_limit_console : trace_limit_other, {}};
  platform::walk_stack(take_frame, &trace);
  // The program's pending output goes first: the message is longer than its
  // writer's buffer when the back-trace is, and every buffer the message
  // fills is written out at once.
  write_out(output);

  char number_text[decimal_limit + 1];
  char* const number_end = number_text + sizeof number_text - 1;
  *number_end = 0;
  char head[64] = "Runtime error ";
  std::strcat(head, format_decimal(number, number_end));
  std::strcat(head, " at $");
  put_address_line(head, offset(place));
  put_address_line("  $", offset(place));
  for (int i = 0; i < trace.count; ++i) put_address_line("  $", offset(trace.returns[i]));
  put_message_line("", 0);
  write_out(messages);
  platform::exit_now(number % 256);
}

void stop(std::uint16_t number) { stop_at(number, reinterpret_cast<std::uintptr_t>(PLATFORM_RETURN_ADDRESS())); }

void stop_pending() {
  const std::uint16_t number = pending;
  pending = 0;
  stop_at(number, reinterpret_cast<std::uintptr_t>(PLATFORM_RETURN_ADDRESS()));
}

}  // namespace detail

PLATFORM_NOINLINE void run_error(std::uint16_t number) {
  detail::stop_at(number, reinterpret_cast<std::uintptr_t>(PLATFORM_RETURN_ADDRESS()));
}

}  // namespace conrt
