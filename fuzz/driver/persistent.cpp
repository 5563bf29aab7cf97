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
// driver then prints and ends as the program does. A signal (a sanitizer's report, a crash) ends
// the process, and the fuzzer records it and starts the next one. The
// program's static storage lies in the sections that state.hpp names; this
// file's own does not.
#pragma clang section bss = "" data = ""

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csetjmp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

__AFL_FUZZ_INIT();

extern "C" {
// Where the linker put the sections; absent (null) when a program has none.
[[gnu::weak]] extern char __start_suite_state_data[], __stop_suite_state_data[];
[[gnu::weak]] extern char __start_suite_state_bss[], __stop_suite_state_bss[];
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

// Where a run that ends the process comes back to, while one runs.
sigjmp_buf run_end;
bool running = false;
int last_status = 0;  // the last run's, the process's own outside the fuzzer

// The blocks a run allocated and has not freed (the program's own calls of
// malloc, realloc and free are wrapped), freed after it as the end of its
// process would: no run inherits another's heap. The programs hold few
// blocks at a time; one past the room is not followed, and then leaks.
constexpr std::size_t heap_room = 4096;
void* live[heap_room];
std::size_t live_count = 0;

void follow(void* p) {
  if (p != nullptr && live_count < heap_room) live[live_count++] = p;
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

void take_image() {
  for (Span& s : spans) {
    if (s.zero_pages && s.size < least_cleared) s.zero_pages = false;
    if (s.zero_pages) continue;
    image.resize(image.size() + s.size);
    copy(image.data() + image.size() - s.size, s.at, s.size);
  }
}

std::vector<unsigned char> in_memory;  // mincore's answer, a byte per page
std::size_t page_size = 0;
constexpr std::size_t most_cleared = 64;  // pages; more are dropped instead

void clear_touched(const Span& s) {
  in_memory.resize(s.size / page_size);
  if (mincore(s.at, s.size, in_memory.data()) != 0) {
    madvise(s.at, s.size, MADV_DONTNEED);
    return;
  }
  std::size_t touched = 0;
  for (const unsigned char page : in_memory) touched += page & 1;
  if (touched > most_cleared) {  // a large run's: dropped, so that the next run brings back only its own
    madvise(s.at, s.size, MADV_DONTNEED);
    return;
  }
  for (std::size_t i = 0; i < in_memory.size(); ++i)
    if (in_memory[i] & 1) unchecked_fill(s.at + i * page_size, 0, page_size);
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

void run(int argc, char** argv) {
  if (sigsetjmp(run_end, 1) == 0) {
    running = true;
    last_status = __real_main(argc, argv);
  }
  running = false;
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
  const unsigned char* const bytes = __AFL_FUZZ_TESTCASE_BUF;
  while (__AFL_LOOP(10000)) {
    const auto size = static_cast<std::size_t>(__AFL_FUZZ_TESTCASE_LEN);
    free_run_heap();
    restore();  // before the run, not after: the last one's state is left to the handlers at exit
    feed(input, bytes, size);
    run(argc, argv);
    std::fflush(stdout);
  }
  return last_status;
}
