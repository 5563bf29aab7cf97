// SPDX-License-Identifier: 0BSD
// The platform layer on Windows, for the run-time error stop alone: vectored
// exception handling for processor faults, and the walk of the stack for the
// back-trace: on x86-64 through the system's unwind tables, on i686 through
// the DWARF tables by the compiler's own unwinder (32-bit Windows keeps no
// unwind tables; the compiler writes DWARF tables for its exceptions). A
// file of its own, so that the plain programs link none of it.
// Outside the guard: a one-file bundle folds each header in once, at its
// first include.
#include "config.hpp"
#include "dwarf_walk.hpp"
#include "main_start.hpp"
#if PLATFORM_WINDOWS

#include <windows.h>

#include <cstdint>

#include "platform.hpp"

namespace platform {

namespace {

// ---- Processor faults ----

FaultHandler fault_handler = nullptr;

// The stack kept in reserve for the system's exception dispatch, and the
// handler's start, after the stack has run out.
constexpr ULONG stack_reserve = 64 * 1024;

// The fault being handled: its kind and where it happened.
Fault taken_fault;
std::uintptr_t taken_place = 0;
bool fault_being_handled = false;

bool fault_of(DWORD code, Fault* fault) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT: *fault = Fault::invalid_access; return true;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:  // the quotient of the least number by -1
      *fault = Fault::division_by_zero;
      return true;
    case EXCEPTION_STACK_OVERFLOW: *fault = Fault::stack_overflow; return true;
    default: return false;
  }
}

// A fault of the program's own, not yet being handled: taken (its kind and
// place recorded). Every other exception (a C++ throw, a debugger's notice)
// goes on to the handlers that expect it, and so does a fault inside the
// handler itself.
bool take_fault(const EXCEPTION_POINTERS& exception) {
  Fault fault;
  if (fault_being_handled || !fault_of(exception.ExceptionRecord->ExceptionCode, &fault)) return false;
  fault_being_handled = true;
  taken_fault = fault;
  taken_place = reinterpret_cast<std::uintptr_t>(exception.ExceptionRecord->ExceptionAddress);
  return true;
}

}  // namespace

// ---- Code addresses ----

// The program's image only: its offsets count from the image base, and its
// range is the image's size in its header.
int list_modules(Module* into, int limit) {
  if (limit <= 0) return 0;
  const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
  into[0] = {base, base + nt->OptionalHeader.SizeOfImage};
  return 1;
}

#if PLATFORM_X86_64

// ---- x86-64: the handler on a fiber, the walk by the system's tables ----

namespace {

// The processor's registers at the fault, from which the stack walk starts.
CONTEXT taken_context;

// The handler runs on a fiber with a stack of its own, so that a stack that
// has run out can still be reported.
constexpr SIZE_T handler_stack_size = 256 * 1024;
void* program_fiber = nullptr;
void* handler_fiber = nullptr;

// A handler that returns hands the fault back: the program's fiber goes on
// with it, and the system ends the process as it ends any that faults.
void WINAPI run_handler(void*) {
  for (;;) {
    fault_handler(taken_fault, taken_place);
    SwitchToFiber(program_fiber);
  }
}

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  if (!take_fault(*exception)) return EXCEPTION_CONTINUE_SEARCH;
  taken_context = *exception->ContextRecord;
  SwitchToFiber(handler_fiber);
  fault_being_handled = false;  // the handler returned
  return EXCEPTION_CONTINUE_SEARCH;
}

std::uintptr_t function_start(std::uintptr_t address) {
  DWORD64 image = 0;
  const RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(address, &image, nullptr);
  return entry ? static_cast<std::uintptr_t>(image + entry->BeginAddress) : 0;
}

// Steps `context` from a frame to its caller's, through the unwind tables
// of the image that holds the code; a function without an entry there is a
// leaf, whose return address is at the top of the stack.
void unwind_one(CONTEXT& context) {
  DWORD64 image = 0;
  RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(context.Rip, &image, nullptr);
  if (entry == nullptr) {
    context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
    context.Rsp += 8;
    return;
  }
  void* handler_data = nullptr;
  DWORD64 frame = 0;
  RtlVirtualUnwind(UNW_FLAG_NHANDLER, image, context.Rip, entry, &context, &handler_data, &frame, nullptr);
}

}  // namespace

// The walk ends with main's return into the start-up code, as where the
// start-up code lies outside the program; main is the function whose unwind
// entry starts at main's address. While a fault is handled it starts at the
// faulting instruction: the frames above it are the system's dispatch and
// the handler's own stack.
void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data) {
  CONTEXT context;
  if (fault_being_handled) {
    context = taken_context;
  } else {
    RtlCaptureContext(&context);
  }
  bool returns_from_main = false;
  while (context.Rip != 0) {
    const auto address = static_cast<std::uintptr_t>(context.Rip);
    if (!take(address, data) || returns_from_main) return;
    returns_from_main = function_start(address) == main_start();
    const DWORD64 sp = context.Rsp;
    unwind_one(context);
    if (context.Rsp <= sp && context.Rip == address) return;  // no progress: a broken stack
  }
}

void catch_faults(FaultHandler handler) {
  fault_handler = handler;
  ULONG reserve = stack_reserve;
  SetThreadStackGuarantee(&reserve);
  program_fiber = ConvertThreadToFiber(nullptr);
  handler_fiber = CreateFiber(handler_stack_size, run_handler, nullptr);
  if (program_fiber == nullptr || handler_fiber == nullptr) return;  // faults then end the process as the system does
  AddVectoredExceptionHandler(1, on_exception);
}

#elif PLATFORM_I386

// ---- i686: the handler called from the fault, the walk by DWARF tables ----
//
// The unwinder walks only from where it is called, through code that has
// DWARF tables: not through the system's exception dispatch. So the fault's
// thread is sent on, after the dispatch, into fault_entry, on a stack of the
// handler's own (so that a stack that has run out can still be reported), as
// though the faulting instruction had called it: the fault's place stands
// there as the return address, and beside it the stack pointer at the fault.
// fault_entry's table says where those two are, and marks it a signal frame,
// so that the unwinder looks up its caller's row at the faulting instruction
// itself, not the byte before it; from there the walk goes on through the
// program's frames as from any call.

extern "C" [[noreturn]] void platform_run_fault_handler_() __asm__("platform_run_fault_handler_");
extern "C" [[gnu::naked]] void platform_fault_entry_() __asm__("platform_fault_entry_");

[[noreturn]] void platform_run_fault_handler_() {
  fault_handler(taken_fault, taken_place);
  __builtin_trap();  // the handler does not return
}

// Nothing but the call. On entry the stack holds the fault's place, then its
// stack pointer. The table's rules, as bytes (DWARF's numbers: register 4 the
// stack pointer, 8 the program counter): the frame's address (the caller's
// stack pointer) is the word at the stack pointer + 4 (def_cfa_expression:
// breg4 4, deref); the return address is saved at the stack pointer + 0
// (expression: register 8 at breg4 0).
void platform_fault_entry_() {
  asm(".cfi_signal_frame\n\t"
      ".cfi_escape 0x0f, 0x03, 0x74, 0x04, 0x06\n\t"
      ".cfi_escape 0x10, 0x08, 0x02, 0x74, 0x00\n\t"
      "call platform_run_fault_handler_");
}

namespace {

// The handler's own stack.
constexpr std::size_t handler_stack_size = 256 * 1024;
alignas(16) unsigned char handler_stack[handler_stack_size];

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  if (!take_fault(*exception)) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT& context = *exception->ContextRecord;
  auto* entry_stack = reinterpret_cast<DWORD*>(handler_stack + handler_stack_size) - 4;
  entry_stack[0] = context.Eip;
  entry_stack[1] = context.Esp;
  context.Esp = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(entry_stack));
  context.Eip = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&platform_fault_entry_));
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data) { dwarf::walk_stack(take, data); }

void catch_faults(FaultHandler handler) {
  fault_handler = handler;
  ULONG reserve = stack_reserve;
  SetThreadStackGuarantee(&reserve);
  AddVectoredExceptionHandler(1, on_exception);
}

#else
#error "platform: no stack walk for this processor on Windows"
#endif

}  // namespace platform

#endif  // PLATFORM_WINDOWS
