// The platform layer on Windows: the C run-time library's descriptors (so
// that text mode, where a program keeps it, is the system's own), vectored
// exception handling for processor faults, and the loader's unwind tables
// for the back-trace.
#include "config.hpp"
#if PLATFORM_WINDOWS

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>

#include "platform.hpp"

// The program's main function, by its linker name: the stack walk ends with
// main's return into the start-up code, which on Windows is linked into the
// program itself, so leaving the image does not mark that end.
extern "C" int program_main(int, char**) __asm__("main");

namespace platform {

namespace {

// ---- Reading and writing ----

std::uint16_t last_read_error = 0;

// The largest count one call of the C library's descriptor calls takes.
unsigned int call_size(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size); }

// A pipe in non-blocking mode that has nothing for the read yet.
bool nothing_yet() { return GetLastError() == ERROR_NO_DATA; }

// The C library's number for what went wrong: it has already mapped the
// system's code (GetLastError) to one of its small numbers, which are the
// same as POSIX's for every failure a read meets (EBADF 9, EACCES 13,
// EINVAL 22, ...); 100 where it gives none.
std::uint16_t error_number(int code) { return code > 0 && code < 256 ? static_cast<std::uint16_t>(code) : 100; }

// ---- Processor faults ----

FaultHandler fault_handler = nullptr;

// The stack kept in reserve for the system's exception dispatch after the
// stack has run out, until the handler is on a stack of its own.
constexpr ULONG stack_reserve = 64 * 1024;

// The fault being handled: its kind, where it happened, and the processor's
// registers there, from which the stack walk starts.
struct FaultTaken {
  Fault fault;
  std::uintptr_t place;
  CONTEXT context;
};
FaultTaken taken;
bool fault_being_handled = false;

// The handler runs on a fiber with a stack of its own, so that a stack that
// has run out can still be reported.
constexpr SIZE_T handler_stack_size = 256 * 1024;
void* program_fiber = nullptr;
void* handler_fiber = nullptr;

// A handler that returns hands the fault back: the program's fiber goes on
// with it, and the system ends the process as it ends any that faults.
void WINAPI run_handler(void*) {
  for (;;) {
    fault_handler(taken.fault, taken.place);
    SwitchToFiber(program_fiber);
  }
}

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

// Every other exception (a C++ throw, a debugger's notice) goes on to the
// handlers that expect it, and so does a fault inside the handler itself.
LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  Fault fault;
  if (fault_being_handled || !fault_of(exception->ExceptionRecord->ExceptionCode, &fault))
    return EXCEPTION_CONTINUE_SEARCH;
  fault_being_handled = true;
  taken.fault = fault;
  taken.place = reinterpret_cast<std::uintptr_t>(exception->ExceptionRecord->ExceptionAddress);
  taken.context = *exception->ContextRecord;
  SwitchToFiber(handler_fiber);
  fault_being_handled = false;  // the handler returned
  return EXCEPTION_CONTINUE_SEARCH;
}

// ---- Code addresses ----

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

// ---- Standard handles ----

void use_binary(Handle handle) { _setmode(handle, _O_BINARY); }

// A character device with a console mode: a console window. The null device
// is a character device too, but output to it is as to a file (as on POSIX
// systems, where it is no terminal).
bool is_console(Handle handle) {
  const HANDLE system_handle = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
  DWORD mode = 0;
  return system_handle != INVALID_HANDLE_VALUE && GetFileType(system_handle) == FILE_TYPE_CHAR &&
         GetConsoleMode(system_handle, &mode) != 0;
}

// ---- Reading and writing ----

std::ptrdiff_t read(Handle handle, void* into, std::size_t size) {
  for (;;) {
    SetLastError(0);
    const int got = ::_read(handle, into, call_size(size));
    if (got >= 0) return got;
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // the writer has gone: the end
    if (nothing_yet()) {
      Sleep(1);
      continue;
    }
    last_read_error = error_number(errno);
    return -1;
  }
}

std::uint16_t read_error() { return last_read_error; }

std::ptrdiff_t write_once(Handle handle, const void* bytes, std::size_t size) {
  const int put = ::_write(handle, bytes, call_size(size));
  return put < 0 ? -1 : put;  // a closed pipe is a failed write (EPIPE)
}

// ---- Process ----

// Windows has no signals for these: a closed pipe and a full disk already
// make a write fail.
void keep_running_on_write_failures() {}

void exit_now(int status) { ::_exit(status); }

// ---- Code addresses ----

// The program's image only: its offsets count from the image base, and its
// range is the image's size in its header.
int list_modules(Module* into, int limit) {
  if (limit <= 0) return 0;
  const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
  into[0] = {base, base, base + nt->OptionalHeader.SizeOfImage};
  return 1;
}

// The walk ends with main's return into the start-up code, as where the
// start-up code lies outside the program; main is the function whose unwind
// entry starts at main's address (the build keeps it in one piece, with no
// cold part of its own). While a fault is handled it starts
// at the faulting instruction: the frames above it are the system's
// dispatch and the handler's own stack.
void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data) {
  const auto main_start = reinterpret_cast<std::uintptr_t>(&program_main);
  CONTEXT context;
  if (fault_being_handled) {
    context = taken.context;
  } else {
    RtlCaptureContext(&context);
  }
  bool returns_from_main = false;
  while (context.Rip != 0) {
    const auto address = static_cast<std::uintptr_t>(context.Rip);
    if (!take(address, data) || returns_from_main) return;
    returns_from_main = function_start(address) == main_start;
    const DWORD64 sp = context.Rsp;
    unwind_one(context);
    if (context.Rsp <= sp && context.Rip == address) return;  // no progress: a broken stack
  }
}

// ---- Processor faults ----

void catch_faults(FaultHandler handler) {
  fault_handler = handler;
  ULONG reserve = stack_reserve;
  SetThreadStackGuarantee(&reserve);
  program_fiber = ConvertThreadToFiber(nullptr);
  handler_fiber = CreateFiber(handler_stack_size, run_handler, nullptr);
  if (program_fiber == nullptr || handler_fiber == nullptr) return;  // faults then end the process as the system does
  AddVectoredExceptionHandler(1, on_exception);
}

}  // namespace platform

#endif  // PLATFORM_WINDOWS
