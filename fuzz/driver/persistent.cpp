// SPDX-License-Identifier: 0BSD
// The persistent fuzzing driver: runs a program's own main many times in one
// process under AFL++ (deferred fork server and persistent loop), each time
// on the fuzzer's input as standard input and with its static storage as it
// was when main was first entered, so that each run is the program's run on
// that input alone, at a small part of a new process's cost.
//
// Built into the program (SUITE_FUZZ_DRIVER), whose sources stay as they are:
// the link wraps main, exit and _exit (-Wl,--wrap=...), so that start-up
// calls this file's entry, which calls the program's main as __real_main, and
// a run that ends the process through exit or _exit (a failed read or write,
// the runtime's stop) comes back here instead, as if main had returned. What
// the process does at its end (the handlers registered with atexit, such as
// the runtime's writing out of standard output) happens once, after the last
// run, on that run's state; outside the fuzzer that is the only run, so the
// driver then prints and ends as the program does. A signal (a sanitizer's
// report, a crash) ends the process, and the fuzzer records it and starts the
// next one. The program's static storage and code lie in the sections that
// state.hpp names; this file's own do not.
//
// With FUZZ_RUN_MS set, a run has that much processor time: one that goes on
// past it (a short input whose counts make the program work on long after
// its end) is cut short at the next moment it is in the program's own code,
// its coverage is dropped, so that the fuzzer keeps nothing of it, and its
// input is set aside in FUZZ_LONG_DIR for fuzz/run.sh to run again whole,
// against the program's own time budget. The fuzzer's time then goes to the
// inputs that run quickly, which are nearly all of those that reach new code.
#pragma clang section bss = "" data = "" text = ""

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config.hpp"

__AFL_FUZZ_INIT();

extern "C" {
// Where the linker put the sections; absent (null) when a program has none.
[[gnu::weak]] extern char __start_suite_state_data[], __stop_suite_state_data[];
[[gnu::weak]] extern char __start_suite_state_bss[], __stop_suite_state_bss[];
[[gnu::weak]] extern char __start_suite_state_text[], __stop_suite_state_text[];
// The fuzzer's coverage of the current run, its runtime's own, under other
// names that the link gives them (--defsym): the fuzzer's compiler pass
// declares its own names in every source it compiles.
extern unsigned char* fuzzer_coverage;
extern unsigned int fuzzer_coverage_size;
int __real_main(int argc, char** argv);
int __wrap_main(int argc, char** argv);
[[noreturn]] void __real_exit(int status);
[[noreturn]] void __real__exit(int status);
[[noreturn]] void __wrap_exit(int status);
[[noreturn]] void __wrap__exit(int status);
void* __real_malloc(std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void __real_free(void* p);
void* __wrap_malloc(std::size_t size);
void* __wrap_realloc(void* p, std::size_t size);
void __wrap_free(void* p);
}

namespace {

// Runs of the program's storage put back before each run: bytes copied from
// the start-up image, or whole pages that were zero then, of which only
// those in memory (touched by some run) are cleared: clearing a page in
// memory costs less than the fault that brings a dropped one back. When
// many are in memory, they are dropped instead.
struct Span {
  char* at;
  std::size_t size;
  bool zero_pages;
};

// Where a run that ends the process, or is cut short, comes back to, while
// one runs. `running` and `cut` are shared with the budget's signal handler.
sigjmp_buf run_end;
volatile std::sig_atomic_t running = 0;
volatile std::sig_atomic_t cut = 0;
int last_status = 0;  // the last run's, the process's own outside the fuzzer

// The blocks a run allocated and has not freed (the program's own calls of
// malloc, realloc and free are wrapped), freed after it as the end of its
// process would: no run inherits another's heap. The programs hold few
// blocks at a time; one past the room is not followed, and then leaks.
constexpr std::size_t heap_room = 4096;
void* live[heap_room];
std::size_t live_count = 0;

// FUZZ_HEAP=0 leaves the runs' blocks alone (to measure what following them
// costs and gains).
bool heap_followed = true;

void follow(void* p) {
  if (heap_followed && p != nullptr && live_count < heap_room) live[live_count++] = p;
}

void forget(void* p) {
  for (std::size_t i = 0; i < live_count; ++i) {
    if (live[i] != p) continue;
    live[i] = live[--live_count];
    return;
  }
}

void free_run_heap() {
  for (std::size_t i = 0; i < live_count; ++i) __real_free(live[i]);
  live_count = 0;
}

std::vector<Span> spans;
std::vector<char> image;  // the copied runs' bytes, one after another

void add(char* at, std::size_t size, bool zero_pages) {
  if (size == 0) return;
  if (!spans.empty() && spans.back().zero_pages == zero_pages && spans.back().at + spans.back().size == at) {
    spans.back().size += size;
    return;
  }
  spans.push_back({at, size, zero_pages});
}

// The runs hold ASan's redzones between the globals, which only this file
// may touch: its reads are not checked, and its copies go to the C library's
// own memcpy, not to the sanitizer's checked one that takes its name.
#define UNCHECKED __attribute__((no_sanitize("address")))

using Copy = void* (*)(void*, const void*, std::size_t);
using Fill = void* (*)(void*, int, std::size_t);
Copy unchecked_copy = nullptr;
Fill unchecked_fill = nullptr;

void copy(char* to, const char* from, std::size_t size) { unchecked_copy(to, from, size); }

UNCHECKED bool all_zero(const char* at, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (at[i] != 0) return false;
  return true;
}

// Notes the start-up state of [begin, end): pages that are whole and zero
// are cleared when `may_drop`, the rest copied.
void remember(char* begin, char* end, bool may_drop) {
  if (begin == nullptr || end <= begin) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  for (char* at = begin; at < end;) {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t next_page = (address / page + 1) * page;
    const std::size_t size = std::min<std::uintptr_t>(next_page, reinterpret_cast<std::uintptr_t>(end)) - address;
    const bool whole = address % page == 0 && size == page;
    add(at, size, may_drop && whole && all_zero(at, size));
    at += size;
  }
}

// Copies the runs that are put back by copying, once all are noted. A run of
// zero pages shorter than `least_cleared` is copied too: copying a few pages
// costs less than asking which are in memory.
constexpr std::size_t least_cleared = std::size_t{1} << 16;

// mincore's answer for a run of zero pages, a byte per page: as long as the
// longest run, sized once, so that putting back the storage between runs
// goes through no code of the standard library's that the fuzzer would see
// (the driver's own is left out of its coverage, the library's templates are
// not), and the fuzzer sees no difference between a process's first run and
// its next ones.
std::vector<unsigned char> in_memory;
std::size_t page_size = 0;
constexpr std::size_t most_cleared = 64;  // pages; more are dropped instead

void take_image() {
  std::size_t most_pages = 0;
  for (Span& s : spans) {
    if (s.zero_pages && s.size < least_cleared) s.zero_pages = false;
    if (s.zero_pages) {
      most_pages = std::max(most_pages, s.size / page_size);
      continue;
    }
    image.resize(image.size() + s.size);
    copy(image.data() + image.size() - s.size, s.at, s.size);
  }
  in_memory.resize(most_pages);
}

void clear_touched(const Span& s) {
  unsigned char* const pages = in_memory.data();
  const std::size_t page_count = s.size / page_size;
  if (mincore(s.at, s.size, pages) != 0) {
    madvise(s.at, s.size, MADV_DONTNEED);
    return;
  }
  std::size_t touched = 0;
  for (std::size_t i = 0; i < page_count; ++i) touched += pages[i] & 1;
  if (touched > most_cleared) {  // a large run's: dropped, so that the next run brings back only its own
    madvise(s.at, s.size, MADV_DONTNEED);
    return;
  }
  for (std::size_t i = 0; i < page_count; ++i)
    if (pages[i] & 1) unchecked_fill(s.at + i * page_size, 0, page_size);
}

void restore() {
  const char* from = image.data();
  for (const Span& s : spans) {
    if (s.zero_pages) {
      clear_touched(s);
    } else {
      copy(s.at, from, s.size);
      from += s.size;
    }
  }
}

// ---- The run budget (FUZZ_RUN_MS) ----

bool budgeted = false;
std::int64_t budget_per_run = 0;  // nanoseconds of processor time
// The current run's budget (0: none), and the process's processor time when
// it began, read by the signal handler.
std::atomic<std::int64_t> budget_ns = 0;
std::atomic<std::int64_t> run_started_ns = 0;
// How often the handler looks at the run: the cut comes at most this much
// after the budget is spent.
constexpr std::int64_t most_between_looks_ns = 1'000'000;

std::int64_t processor_ns() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

bool in_program_code(const void* context) {
  const auto& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
  const auto pc = static_cast<std::uintptr_t>(PLATFORM_FAULT_PC(registers));
  return pc >= reinterpret_cast<std::uintptr_t>(__start_suite_state_text) &&
         pc < reinterpret_cast<std::uintptr_t>(__stop_suite_state_text);
}

// Called by a wall-clock timer that runs all the time: setting a timer for
// each run would cost more than many a run. The budget is processor time,
// so that a run on a busy machine is not cut for the time it waited.
// Outside the program's own code (in the C library, a sanitizer, this
// driver) a run may hold a lock or be halfway through the heap's
// bookkeeping, so the cut waits for a look that finds it back.
void on_budget(int, siginfo_t*, void* context) {
  if (!running || budget_ns == 0) return;
  if (processor_ns() - run_started_ns < budget_ns || !in_program_code(context)) return;
  cut = 1;
  siglongjmp(run_end, 1);
}

// Sets up the budget when FUZZ_RUN_MS asks for one and the program's code
// can be told apart: the handler, and the timer that calls it.
void take_budget() {
  const char* const ms = std::getenv("FUZZ_RUN_MS");
  if (ms == nullptr || *ms == 0 || __start_suite_state_text == nullptr) return;
  budget_per_run = static_cast<std::int64_t>(std::strtod(ms, nullptr) * 1e6);
  if (budget_per_run <= 0) return;
  struct sigaction on {};
  on.sa_sigaction = on_budget;
  on.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&on.sa_mask);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  timer_t looks{};
  itimerspec every{};
  every.it_interval.tv_nsec = std::min(budget_per_run / 2, most_between_looks_ns);
  every.it_value = every.it_interval;
  if (sigaction(SIGALRM, &on, nullptr) != 0 || timer_create(CLOCK_MONOTONIC, &event, &looks) != 0 ||
      timer_settime(looks, 0, &every, nullptr) != 0) {
    std::perror("fuzz driver: run budget");
    std::abort();
  }
  budgeted = true;
}

bool is_off(const char* setting) {
  const char* const value = std::getenv(setting);
  return value != nullptr && std::strcmp(value, "0") == 0;
}

// A hash of an input's bytes, eight at a time.
std::uint64_t hash_of(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = size * 0x9E3779B97F4A7C15u;
  std::size_t i = 0;
  for (std::uint64_t word = 0; i + 8 <= size; i += 8) {
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash ^ (hash >> 29);
}

// What runs of an input have shown, by its hash. The fuzzer runs an input
// again and again (to measure it, to shrink it) and must see the same
// coverage each time, or it takes the code the input reaches as unsteady
// and stops steering by it: so an input once cut short is cut at once from
// then on, without running, and one that once came near its budget and
// finished runs without a budget from then on. The table holds the latest
// verdict for each of its slots.
enum class Verdict : unsigned char { none, cut, finishes };
struct Judged {
  std::uint64_t hash;
  Verdict verdict;
};
constexpr std::size_t judged_slots = 4096;
Judged judged[judged_slots];

// FUZZ_VERDICTS=0 keeps no verdicts: every run has the budget (to measure
// what the table costs and gains).
bool verdicts_kept = true;

Verdict verdict_of(std::uint64_t hash) {
  if (!verdicts_kept) return Verdict::none;
  const Judged& slot = judged[hash % judged_slots];
  return slot.hash == hash ? slot.verdict : Verdict::none;
}

void judge(std::uint64_t hash, Verdict verdict) { judged[hash % judged_slots] = {hash, verdict}; }

// An input cut short, kept for a whole run later under a name made from its
// hash; the names are one of 1024, so that the folder stays small however
// many there are, and each name is written once per process.
constexpr std::size_t long_names = 1024;
bool long_named[long_names];

void set_aside(const unsigned char* bytes, std::size_t size, std::uint64_t hash) {
  static const char* const folder = std::getenv("FUZZ_LONG_DIR");
  if (folder == nullptr) return;
  const std::size_t name = hash % long_names;
  if (long_named[name]) return;
  long_named[name] = true;
  char path[4096];
  if (std::snprintf(path, sizeof path, "%s/long-%04zu", folder, name) >= static_cast<int>(sizeof path)) return;
  const int file = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (file < 0) return;  // there already
  if (write(file, bytes, size) != static_cast<ssize_t>(size)) unlink(path);
  close(file);
}

// Standard input as a memory file holding the input, read from its start.
// Outside the fuzzer (to repeat a finding) the input has come from the real
// standard input, which this then replaces.
void feed(int input, const unsigned char* bytes, std::size_t size) {
  if (dup2(input, 0) != 0 || ftruncate(input, 0) != 0 || pwrite(input, bytes, size, 0) != static_cast<ssize_t>(size) ||
      lseek(input, 0, SEEK_SET) != 0) {
    std::perror("fuzz driver: standard input");
    std::abort();
  }
  std::clearerr(stdin);
}

// Runs main once, within `budget` nanoseconds of processor time when that
// is not 0. Returns the processor time the run took (0 without a budget),
// or -1 when it was cut short.
std::int64_t run(int argc, char** argv, std::int64_t budget) {
  cut = 0;
  budget_ns = budget;
  if (budget != 0) run_started_ns = processor_ns();
  if (sigsetjmp(run_end, 1) == 0) {
    running = 1;
    last_status = __real_main(argc, argv);
  }
  running = 0;
  if (cut != 0) return -1;
  return budget == 0 ? 0 : processor_ns() - run_started_ns;
}

// Makes ready for the next run: the last run's heap freed, the storage put
// back, the input on descriptor 0.
void prepare(int input, const unsigned char* bytes, std::size_t size) {
  free_run_heap();
  restore();
  feed(input, bytes, size);
}

// One run of the fuzzer's input, under the budget when there is one. An
// input cut short leaves the fuzzer no coverage, now or when it comes again:
// the fuzzer keeps nothing of it.
void run_budgeted(int argc, char** argv, const unsigned char* bytes, std::size_t size) {
  if (!budgeted) {
    run(argc, argv, 0);
    return;
  }
  const std::uint64_t hash = hash_of(bytes, size);
  const Verdict known = verdict_of(hash);
  const std::int64_t budget = known == Verdict::finishes ? 0 : budget_per_run;
  const std::int64_t used = known == Verdict::cut ? -1 : run(argc, argv, budget);
  if (used >= 0) {
    if (budget != 0 && used > budget / 4) judge(hash, Verdict::finishes);
    return;
  }
  // As the fuzzer's runtime leaves the map before a run: its first byte says
  // that the program ran.
  std::memset(fuzzer_coverage, 0, fuzzer_coverage_size);
  fuzzer_coverage[0] = 1;
  if (known == Verdict::cut) return;
  judge(hash, Verdict::cut);
  set_aside(bytes, size, hash);
}

// First runs of each process the fork server starts, on no input and on a
// short one, so that what every run touches is the process's own before the
// fuzzer's first run: the pages it writes, which are copied on the first
// write after the fork (that costs more than many a whole run, and would
// cut short the first run of an input that the next runs finish), and the
// C library's and the standard streams' own state, which is set up on
// their first use (a first run that set it up would take other paths, in
// the program's code too, than the runs after it). Their coverage is gone
// before the fuzzer's first run.
void warm_up(int input, int argc, char** argv) {
  static const unsigned char short_input[] = "1 1\n1 1\n";
  prepare(input, short_input, 0);
  run(argc, argv, 0);
  prepare(input, short_input, sizeof short_input - 1);
  run(argc, argv, 0);
  std::fflush(stdout);
}

}  // namespace

void __wrap_exit(int status) {
  last_status = status;
  if (running) siglongjmp(run_end, 1);
  __real_exit(status);
}

void* __wrap_malloc(std::size_t size) {
  void* const p = __real_malloc(size);
  if (running) follow(p);
  return p;
}

void* __wrap_realloc(void* p, std::size_t size) {
  void* const moved = __real_realloc(p, size);
  if (running && (moved != nullptr || size == 0)) {
    forget(p);
    follow(moved);
  }
  return moved;
}

void __wrap_free(void* p) {
  if (running) forget(p);
  __real_free(p);
}

void __wrap__exit(int status) {
  last_status = status;
  if (running) siglongjmp(run_end, 1);
  __real__exit(status);
}

int __wrap_main(int argc, char** argv) {
  const int input = memfd_create("input", 0);
  if (input < 0) {
    std::perror("fuzz driver: standard input");
    return 2;
  }
  // The data first, then the zero-initialised storage, whose whole zero pages
  // are anonymous memory that may be dropped.
  unchecked_copy = reinterpret_cast<Copy>(dlsym(RTLD_NEXT, "memcpy"));
  unchecked_fill = reinterpret_cast<Fill>(dlsym(RTLD_NEXT, "memset"));
  page_size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  if (unchecked_copy == nullptr || unchecked_fill == nullptr) {
    std::fprintf(stderr, "fuzz driver: no memcpy or memset in the C library\n");
    return 2;
  }
  remember(__start_suite_state_data, __stop_suite_state_data, false);
  remember(__start_suite_state_bss, __stop_suite_state_bss, true);
  take_image();

  __AFL_INIT();
  take_budget();  // after the fork server's fork: a child inherits no timer
  heap_followed = !is_off("FUZZ_HEAP");
  verdicts_kept = !is_off("FUZZ_VERDICTS");
  // Under the fuzzer only: outside it, the input is still to be read from
  // the real standard input, and the one run prints as the program does.
  if (std::getenv("__AFL_SHM_ID") != nullptr) warm_up(input, argc, argv);
  const unsigned char* const bytes = __AFL_FUZZ_TESTCASE_BUF;
  while (__AFL_LOOP(10000)) {
    const auto size = static_cast<std::size_t>(__AFL_FUZZ_TESTCASE_LEN);
    prepare(input, bytes, size);  // before the run, not after: the last one's state is left to the handlers at exit
    run_budgeted(argc, argv, bytes, size);
    std::fflush(stdout);
  }
  return last_status;
}
