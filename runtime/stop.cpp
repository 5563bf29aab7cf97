#include "stop.hpp"

#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cstring>

#include "conrt.hpp"
#include "number_text.hpp"
#include "streams.hpp"

namespace conrt {

namespace detail {

namespace {

// ---- The module map ----

struct Module {
  std::uintptr_t base, low, high;
};
constexpr int module_limit = 64;
Module modules[module_limit];
int module_count = 0;

int record_module(dl_phdr_info* info, std::size_t, void*) {
  Module module{info->dlpi_addr, UINTPTR_MAX, 0};
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t low = info->dlpi_addr + segment.p_vaddr;
    if (low < module.low) module.low = low;
    if (low + segment.p_memsz > module.high) module.high = low + segment.p_memsz;
  }
  modules[module_count++] = module;
  return module_count == module_limit;
}

bool inside(const Module& module, std::uintptr_t address) { return address >= module.low && address < module.high; }

// The main program is the first module recorded.
bool in_program(std::uintptr_t address) { return module_count > 0 && inside(modules[0], address); }

// An address as its offset from the load address of its module, so that the
// message is the same from run to run.
std::uint32_t offset(std::uintptr_t address) {
  for (int i = 0; i < module_count; ++i)
    if (inside(modules[i], address)) return static_cast<std::uint32_t>(address - modules[i].base);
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
// holds the error place, then takes each routine's return address, ending
// with the first one outside the program: main's return into the start-up code.
_Unwind_Reason_Code take_frame(_Unwind_Context* context, void* data) {
  auto& trace = *static_cast<Trace*>(data);
  int before_instruction = 0;
  const std::uintptr_t ip = _Unwind_GetIPInfo(context, &before_instruction);
  if (!trace.found) {
    trace.found = ip == trace.place;
    return _URC_NO_REASON;
  }
  if (ip == 0) return _URC_END_OF_STACK;
  trace.returns[trace.count++] = ip;
  if (trace.count == trace.limit || !in_program(ip)) return _URC_END_OF_STACK;
  return _URC_NO_REASON;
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

alignas(16) std::uint8_t fault_stack[256 * 1024];

std::uintptr_t fault_pc(const ucontext_t& context) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(context.uc_mcontext.pc);
#else
#error "conrt: no program counter for this processor"
#endif
}

std::uintptr_t fault_sp(const ucontext_t& context) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(context.uc_mcontext.sp);
#endif
}

// A fault just below the stack pointer is the stack running out.
bool is_stack_overflow(std::uintptr_t address, std::uintptr_t sp) {
  constexpr std::uintptr_t reach = 1024 * 1024;
  return address < sp + 4096 && address + reach >= sp;
}

void on_fault(int signal, siginfo_t* info, void* raw_context) {
  if (info->si_code <= 0) {
    // Sent by a process (kill, raise, sigqueue), not raised by an instruction
    // of the program: the signal takes its default action. It stays blocked
    // until this handler returns, and is then delivered again.
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  const auto& context = *static_cast<const ucontext_t*>(raw_context);
  std::uint16_t number = signal == SIGFPE ? 200 : 216;
  if (signal == SIGSEGV && is_stack_overflow(reinterpret_cast<std::uintptr_t>(info->si_addr), fault_sp(context)))
    number = 202;
  stop_at(number, fault_pc(context));
}

[[maybe_unused]] void catch_faults() {
  stack_t alternate{};
  alternate.ss_sp = fault_stack;
  alternate.ss_size = sizeof fault_stack;
  sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE}) sigaction(signal, &action, nullptr);
}

}  // namespace

void prepare_stop() {
  dl_iterate_phdr(record_module, nullptr);
#ifndef CONRT_LEAVE_FAULTS  // fuzzing builds leave faults to the sanitizers and the fuzzer
  catch_faults();
#endif
}

void stop_at(std::uint16_t number, std::uintptr_t place) {
  Trace trace{place, false, 0, messages.console ? trace_limit_console : trace_limit_other, {}};
  _Unwind_Backtrace(take_frame, &trace);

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

  write_out(output);
  write_out(messages);
  _exit(number % 256);
}

void stop(std::uint16_t number) { stop_at(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))); }

void stop_pending() {
  const std::uint16_t number = pending;
  pending = 0;
  stop_at(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

}  // namespace detail

[[gnu::noinline]] void run_error(std::uint16_t number) {
  detail::stop_at(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

}  // namespace conrt
