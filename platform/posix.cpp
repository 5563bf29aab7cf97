// The platform layer on POSIX systems (Linux and its kin): descriptors,
// signals, the loader's list of images and the unwinder.
#include "config.hpp"
#if PLATFORM_POSIX

#include <link.h>
#include <poll.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cerrno>
#include <initializer_list>

#include "platform.hpp"

namespace platform {

namespace {

// ---- Reading and writing ----

std::uint16_t last_read_error = 0;

bool try_again() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// Waits until the handle can be read or written (`events`); false when even
// the wait failed, and the call must give up.
bool wait_until_ready(Handle handle, short events) {
  pollfd ready{handle, events, 0};
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

// The one loop around the system's read and write calls: an interrupted
// call is made again, and on a non-blocking handle that has nothing for it
// yet, again once the handle is ready. Returns what the call returned, or -1
// with errno telling why it failed.
template <class Call>
std::ptrdiff_t until_done(Handle handle, short events, Call call) {
  for (;;) {
    const ssize_t done = call();
    if (done >= 0) return static_cast<std::ptrdiff_t>(done);
    if (try_again() ? !wait_until_ready(handle, events) : errno != EINTR) return -1;
  }
}

std::uint16_t error_number(int code) { return code > 0 && code < 256 ? static_cast<std::uint16_t>(code) : 100; }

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
  Module module{info->dlpi_addr, UINTPTR_MAX, 0};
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

struct StackWalk {
  bool (*take)(std::uintptr_t, void*);
  void* data;
};

_Unwind_Reason_Code take_frame(_Unwind_Context* context, void* data) {
  const auto& walk = *static_cast<StackWalk*>(data);
  int before_instruction = 0;
  const std::uintptr_t address = _Unwind_GetIPInfo(context, &before_instruction);
  if (address == 0 || !walk.take(address, walk.data)) return _URC_END_OF_STACK;
  return _URC_NO_REASON;
}

}  // namespace

// ---- Standard handles ----

void use_binary(Handle) {}  // bytes are bytes here: there is no text mode

bool is_console(Handle handle) { return ::isatty(handle) == 1; }

// ---- Reading and writing ----

std::ptrdiff_t read(Handle handle, void* into, std::size_t size) {
  const std::ptrdiff_t got = until_done(handle, POLLIN, [&] { return ::read(handle, into, size); });
  if (got < 0) last_read_error = error_number(errno);
  return got;
}

std::uint16_t read_error() { return last_read_error; }

std::ptrdiff_t write_once(Handle handle, const void* bytes, std::size_t size) {
  return until_done(handle, POLLOUT, [&] { return ::write(handle, bytes, size); });
}

// ---- Process ----

void keep_running_on_write_failures() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

void exit_now(int status) { ::_exit(status); }

// ---- Code addresses ----

int list_modules(Module* into, int limit) {
  if (limit <= 0) return 0;
  ModuleList list{into, limit, 0};
  dl_iterate_phdr(take_module, &list);  // the program itself comes first
  return list.count;
}

void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data) {
  StackWalk walk{take, data};
  _Unwind_Backtrace(take_frame, &walk);
}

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
