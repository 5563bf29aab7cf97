// SPDX-License-Identifier: 0BSD
// The platform layer on POSIX systems, for the run-time error stop alone:
// processor faults by signals, the loader's list of images and the
// unwinder's walk of the stack. A file of its own, so that a program that
// never stops this way (the plain programs) links none of it: neither the
// fault stack nor the unwinder.
// Outside the guard: a one-file bundle folds each header in once, at its
// first include.
#include "config.hpp"
#include "dwarf_walk.hpp"
#if PLATFORM_POSIX

#include <link.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdint>
#include <initializer_list>

#include "platform.hpp"

namespace platform {

namespace {

// ---- Processor faults ----

FaultHandler fault_handler = nullptr;

// The handler runs on a stack of its own, so that a stack that has run out
// can still be reported.
alignas(16) unsigned char fault_stack[256 * 1024];

std::uintptr_t fault_pc(const ucontext_t& context) {
  return static_cast<std::uintptr_t>(PLATFORM_FAULT_PC(context.uc_mcontext));
}

std::uintptr_t fault_sp(const ucontext_t& context) {
  return static_cast<std::uintptr_t>(PLATFORM_FAULT_SP(context.uc_mcontext));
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
    ::raise(signal);
    return;
  }
  const auto& context = *static_cast<const ucontext_t*>(raw_context);
  Fault fault = signal == SIGFPE ? Fault::division_by_zero : Fault::invalid_access;
  if (signal == SIGSEGV && is_stack_overflow(reinterpret_cast<std::uintptr_t>(info->si_addr), fault_sp(context)))
    fault = Fault::stack_overflow;
  fault_handler(fault, fault_pc(context));
  // The handler does not return; should it, the instruction faults again
  // and ends the process by the signal, instead of faulting for ever.
  ::signal(signal, SIG_DFL);
}

// ---- Code addresses ----

struct ModuleList {
  Module* into;
  int limit, count;
};

int take_module(dl_phdr_info* info, std::size_t, void* data) {
  auto& list = *static_cast<ModuleList*>(data);
  Module module{UINTPTR_MAX, 0};
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t low = info->dlpi_addr + segment.p_vaddr;
    if (low < module.low) module.low = low;
    if (low + segment.p_memsz > module.high) module.high = low + segment.p_memsz;
  }
  list.into[list.count++] = module;
  return list.count == list.limit;
}

}  // namespace

// ---- Code addresses ----

int list_modules(Module* into, int limit) {
  if (limit <= 0) return 0;
  ModuleList list{into, limit, 0};
  dl_iterate_phdr(take_module, &list);  // the program itself comes first
  return list.count;
}

void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data) { dwarf::walk_stack(take, data); }

// ---- Processor faults ----

void catch_faults(FaultHandler handler) {
  fault_handler = handler;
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

}  // namespace platform

#endif  // PLATFORM_POSIX
