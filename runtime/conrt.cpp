#include "conrt.hpp"

#include <link.h>
#include <poll.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace conrt {

namespace detail {
std::uint16_t pending = 0;
}  // namespace detail

namespace {

constexpr int buffer_size = 256;
constexpr int token_limit = 255;
constexpr std::uint8_t end_marker = 26;  // Ctrl-Z: the end of the input, never consumed
constexpr std::uint8_t last_blank = 32;  // bytes 0..32 other than the marker are blanks
constexpr char line_end[] = {'\r', '\n'};

// A buffered stream on a raw descriptor: one system call per buffer.
struct Stream {
  int handle;
  bool console;  // output only: written out at every statement end
  int position;  // next byte in `buffer`
  int end;       // input only: number of valid bytes
  bool at_end;   // input only: the system has reported the end of the input
  std::uint8_t buffer[buffer_size];
};

Stream input{0, false, 0, 0, false, {}};
Stream output{1, false, 0, 0, false, {}};
Stream messages{1, false, 0, 0, false, {}};  // the run-time error stop's own writer

// ---- Input ----

std::uint16_t read_error_number(int code) { return code > 0 && code < 256 ? static_cast<std::uint16_t>(code) : 100; }

void wait_until_ready(int handle, short events) {
  pollfd fd{handle, events, 0};
  poll(&fd, 1, -1);
}

// One system read into the emptied buffer. The end of the input is sticky: a
// later refill does not ask the system again.
void refill() {
  input.position = 0;
  input.end = 0;
  while (!input.at_end) {
    ssize_t got = ::read(input.handle, input.buffer, buffer_size);
    if (got > 0) {
      input.end = static_cast<int>(got);
      return;
    }
    if (got == 0) {
      input.at_end = true;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_until_ready(input.handle, POLLIN);
    } else if (errno != EINTR) {
      detail::pending = read_error_number(errno);
      return;
    }
  }
}

// True when a byte stands at the reading position (refilling if needed).
bool available() {
  if (input.position < input.end) return true;
  refill();
  return input.position < input.end;
}

std::uint8_t current() { return input.buffer[input.position]; }

constexpr std::uint8_t no_digit = 255;
constexpr auto digit_values = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(no_digit);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  return values;
}();

// [sign] [prefix] digits: decimal up to 2147483647 (2147483648 after "-"),
// other bases a 32-bit pattern, negated modulo 2^32 after "-".
bool convert(const std::uint8_t* token, int length, std::int32_t* value) {
  int at = 0;
  const bool negative = token[0] == '-';
  if (token[0] == '+' || token[0] == '-') ++at;
  unsigned base = 10;
  if (at < length) {
    switch (token[at]) {
      case '$': base = 16, at += 1; break;
      case '%': base = 2, at += 1; break;
      case '&': base = 8, at += 1; break;
      case '0':
        if (at + 1 < length && (token[at + 1] == 'x' || token[at + 1] == 'X')) base = 16, at += 2;
        break;
    }
  }
  if (at == length) return false;
  const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
  std::uint64_t magnitude = 0;
  for (; at < length; ++at) {
    const unsigned digit = digit_values[token[at]];
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  *value = static_cast<std::int32_t>(bits);
  return true;
}

// ---- Output ----

bool write_out(Stream& stream) {
  const int held = stream.position;
  stream.position = 0;
  if (held == 0) return true;
  for (;;) {
    ssize_t put = ::write(stream.handle, stream.buffer, static_cast<std::size_t>(held));
    if (put >= 0) return put == held;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_until_ready(stream.handle, POLLOUT);
    } else if (errno != EINTR) {
      return false;
    }
  }
}

void write_out_output() {
  if (!write_out(output)) detail::pending = 101;
}

// Copies bytes into the buffer; a full buffer is written out only when more
// bytes are to follow. Returns false when a write-out failed.
bool put(Stream& stream, const void* bytes, std::size_t count) {
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  if (count <= static_cast<std::size_t>(buffer_size - stream.position)) {
    // The usual case, a number or a few bytes that fit: a short copy loop
    // beats a call of memcpy here.
    std::uint8_t* to = stream.buffer + stream.position;
    for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    stream.position += static_cast<int>(count);
    return true;
  }
  while (count > 0) {
    if (stream.position == buffer_size) {
      if (&stream == &output) {
        write_out_output();
        if (detail::pending != 0) return false;
      } else if (!write_out(stream)) {
        return false;
      }
    }
    const std::size_t room = static_cast<std::size_t>(buffer_size - stream.position);
    const std::size_t part = count < room ? count : room;
    std::memcpy(stream.buffer + stream.position, from, part);
    stream.position += static_cast<int>(part);
    from += part;
    count -= part;
  }
  return true;
}

void put_blanks(Stream& stream, std::int64_t count) {
  static constexpr char blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (count > 0) {
    const std::int64_t part = count < 32 ? count : 32;
    if (!put(stream, blanks, static_cast<std::size_t>(part))) return;
    count -= part;
  }
}

// Decimal digits of `value`, two at a time, right to left, ending just before
// `end`; returns where they start.
[[gnu::always_inline]] inline char* format_decimal(std::int32_t value, char* end) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* start = end;
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100 * 2;
    magnitude /= 100;
    *--start = pairs[pair + 1];
    *--start = pairs[pair];
  }
  if (magnitude >= 10) {
    *--start = pairs[magnitude * 2 + 1];
    *--start = pairs[magnitude * 2];
  } else {
    *--start = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--start = '-';
  return start;
}

// The number of characters of `value` in decimal, its sign included.
// No division: the bit length gives the digit count or one less (1233 / 4096
// is just below log10 2), and one comparison settles which.
int decimal_length(std::int32_t value) {
  static constexpr std::uint32_t powers[] = {0,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const int bits = 32 - __builtin_clz(magnitude | 1);
  const int lower = (bits * 1233) >> 12;
  return lower + (magnitude >= powers[lower]) + (value < 0);
}

// The general path of a write: blanks for the width, then the text, writing
// the buffer out as it fills. Kept out of line so the fast paths stay leaves.
[[gnu::noinline]] void put_padded(std::int32_t width, const char* text, int length) {
  if (width > length) put_blanks(output, static_cast<std::int64_t>(width) - length);
  put(output, text, static_cast<std::size_t>(length));
}

// ---- The run-time error stop ----

// Loaded modules, recorded at start-up so that the stop only does arithmetic.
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

[[noreturn]] void stop_at(std::uint16_t number, std::uintptr_t place) {
  Trace trace{place, false, 0, messages.console ? trace_limit_console : trace_limit_other, {}};
  _Unwind_Backtrace(take_frame, &trace);

  char number_text[12];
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

// ---- Process start and normal end ----

// The normal end writes standard output out; output lost there is reported
// through the exit status, as a write statement's failure would be.
void normal_end() {
  if (!write_out(output)) _exit(101);
}

struct Startup {
  Startup() {
    output.console = messages.console = isatty(output.handle) == 1;
    dl_iterate_phdr(record_module, nullptr);
    signal(SIGPIPE, SIG_IGN);  // a reader that has gone makes a failed write
#ifndef CONRT_LEAVE_FAULTS  // fuzzing builds leave faults to the sanitizers and the fuzzer
    catch_faults();
#endif
    std::atexit(normal_end);
  }
};
const Startup startup;

}  // namespace

void read_int(std::int32_t& destination) {
  destination = 0;
  if (detail::pending != 0) return;
  for (;;) {
    if (!available() || current() == end_marker) return;  // empty token
    if (current() > last_blank) break;
    ++input.position;
  }
  std::uint8_t token[token_limit];
  int length = 0;
  while (length < token_limit && available() && current() > last_blank) token[length++] = input.buffer[input.position++];
  if (detail::pending != 0) return;
  if (!convert(token, length, &destination)) {
    destination = 0;
    detail::pending = 106;
  }
}

void read_ln() {
  if (detail::pending != 0 || !available() || current() == end_marker) return;
  for (;;) {
    const std::uint8_t c = input.buffer[input.position++];
    if (c == '\n' || !available() || current() == end_marker) return;
    if (c == '\r') {
      if (current() == '\n') ++input.position;
      return;
    }
  }
}

void write_int(std::int32_t value, std::int32_t width) {
  if (detail::pending != 0) return;
  const int length = decimal_length(value);
  if (width <= length && output.position + length <= buffer_size) {
    // The usual case: the digits go straight into the buffer.
    output.position += length;
    format_decimal(value, reinterpret_cast<char*>(output.buffer + output.position));
    return;
  }
  char area[12];
  char* const end = area + sizeof area;
  put_padded(width, format_decimal(value, end), length);
}

void write_char(char byte, std::int32_t width) {
  if (detail::pending != 0) return;
  if (width <= 1 && output.position < buffer_size) {
    output.buffer[output.position++] = static_cast<std::uint8_t>(byte);
    return;
  }
  put_padded(width, &byte, 1);
}

void write_str(std::string_view text, std::int32_t width) {
  if (detail::pending != 0) return;
  if (text.size() > token_limit) text = text.substr(0, token_limit);
  put_padded(width, text.data(), static_cast<int>(text.size()));
}

void write_end() {
  if (detail::pending == 0 && output.console) write_out_output();
}

void write_ln() {
  if (detail::pending != 0) return;
  if (put(output, line_end, sizeof line_end) && output.console) write_out_output();
}

[[gnu::noinline]] void run_error(std::uint16_t number) {
  stop_at(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

void detail::stop(std::uint16_t number) {
  stop_at(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

void detail::stop_pending() {
  const std::uint16_t number = pending;
  pending = 0;
  stop_at(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

}  // namespace conrt
