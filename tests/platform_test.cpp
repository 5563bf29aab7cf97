// SPDX-License-Identifier: 0BSD
// The platform layer's calls in this process, on the handles they meet in
// practice: the error number of each kind of failed read, reads and writes
// on non-blocking pipes that are empty or full (waited on, never failed), a
// pipe whose reader has gone, the console test, and the code addresses that
// the run-time error message is made of.
#include <gtest/gtest.h>

#include "config.hpp"

#include <fcntl.h>
#if PLATFORM_WINDOWS
#include <io.h>
#include <windows.h>
#else
#include <pty.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform.hpp"

namespace {

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int p[2];
#if PLATFORM_WINDOWS
    if (_pipe(p, 1 << 16, _O_BINARY) == 0) {
#else
    if (pipe(p) == 0) {
#endif
      read_end = p[0];
      write_end = p[1];
    }
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

#if PLATFORM_WINDOWS
const char* const null_device = "NUL";
void make_nonblocking(int handle) {
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  SetNamedPipeHandleState(reinterpret_cast<HANDLE>(_get_osfhandle(handle)), &mode, nullptr, nullptr);
}
#else
const char* const null_device = "/dev/null";
void make_nonblocking(int handle) { fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) | O_NONBLOCK); }
#endif

TEST(Platform, FailedReadsGiveTheSystemsErrorNumber) {
  struct Case {
    const char* name;
    int (*open_handle)();
    std::uint16_t number;
  };
  const std::vector<Case> cases = {
#if !PLATFORM_WINDOWS                                                       // Windows opens no directory as a file
    {"a directory", [] { return open("/", O_RDONLY | O_DIRECTORY); }, 21},  // EISDIR
#endif
    {"a handle open for writing only", [] { return open(null_device, O_WRONLY); }, 9},  // EBADF
    {"no handle at all", [] { return -1; }, 9},                                         // EBADF
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const int handle = row.open_handle();
    char byte;
    EXPECT_EQ(platform::read(handle, &byte, 1), -1);
    EXPECT_EQ(platform::read_error(), row.number);
    if (handle >= 0) close(handle);
  }
}

TEST(Platform, AnEmptyNonblockingPipeIsWaitedOn) {
  Pipe pipe;
  ASSERT_GE(pipe.read_end, 0);
  make_nonblocking(pipe.read_end);
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(write(pipe.write_end, "late", 4), 4);
    close(pipe.write_end);
    pipe.write_end = -1;
  });
  char into[16];
  const std::ptrdiff_t got = platform::read(pipe.read_end, into, sizeof into);
  late.join();
  ASSERT_EQ(got, 4);
  EXPECT_EQ(std::string(into, 4), "late");
  EXPECT_EQ(platform::read(pipe.read_end, into, sizeof into), 0) << "the writer has gone: the end";
}

TEST(Platform, AFullNonblockingPipeIsWaitedOn) {
#if PLATFORM_WINDOWS
  GTEST_SKIP() << "Windows gives anonymous pipes no non-blocking writes but the legacy PIPE_NOWAIT mode, in which "
                  "(under wine) a write larger than the room left fails rather than taking part";
#endif
  Pipe pipe;
  ASSERT_GE(pipe.read_end, 0);
  make_nonblocking(pipe.write_end);
  // Many times the pipe's capacity, read slowly on the other side.
  std::string bytes;
  for (int i = 0; bytes.size() < (std::size_t{1} << 20); ++i) bytes += std::to_string(i) + ' ';
  std::string taken;
  std::thread slow([&] {
    char part[8192];
    for (;;) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      const ssize_t got = read(pipe.read_end, part, sizeof part);
      if (got <= 0) return;
      taken.append(part, static_cast<std::size_t>(got));
    }
  });
  EXPECT_TRUE(platform::write_all(pipe.write_end, bytes.data(), bytes.size()));
  close(pipe.write_end);
  pipe.write_end = -1;
  slow.join();
  EXPECT_TRUE(taken == bytes) << taken.size() << " of " << bytes.size() << " bytes arrived";
}

TEST(Platform, APipeWithoutReaderIsAFailedWriteNotTheEnd) {
  platform::keep_running_on_write_failures();
  Pipe pipe;
  ASSERT_GE(pipe.read_end, 0);
  close(pipe.read_end);
  pipe.read_end = -1;
  EXPECT_EQ(platform::write_once(pipe.write_end, "x", 1), -1);
  EXPECT_FALSE(platform::write_all(pipe.write_end, "xy", 2));
}

TEST(Platform, OnlyATerminalIsAConsole) {
  Pipe pipe;
  EXPECT_FALSE(platform::is_console(pipe.write_end));
  const int null = open(null_device, O_WRONLY);
  EXPECT_FALSE(platform::is_console(null)) << "a character device, but no terminal";
  close(null);
#if PLATFORM_WINDOWS
  const int console = open("CONOUT$", O_WRONLY);
  if (console < 0) GTEST_SKIP() << "no console window here";
  EXPECT_TRUE(platform::is_console(console));
  close(console);
#else
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal here";
  EXPECT_TRUE(platform::is_console(slave));
  close(master);
  close(slave);
#endif
}

bool inside(const platform::Module& module, std::uintptr_t address) {
  return address >= module.low && address < module.high;
}

TEST(Platform, TheProgramIsTheFirstModule) {
  platform::Module modules[64];
  const int count = platform::list_modules(modules, 64);
  ASSERT_GE(count, 1);
  const auto here = reinterpret_cast<std::uintptr_t>(&inside);
  EXPECT_TRUE(inside(modules[0], here));
  for (int i = 0; i < count; ++i) EXPECT_LE(modules[i].low, modules[i].high);
  EXPECT_EQ(platform::list_modules(modules, 1), 1) << "the limit is kept";
}

struct Walk {
  std::vector<std::uintptr_t> addresses;
  std::size_t most;
};

[[gnu::noinline]] std::vector<std::uintptr_t> addresses_from_here(std::size_t most) {
  Walk walk{{}, most};
  platform::walk_stack(
      [](std::uintptr_t address, void* data) {
        auto& w = *static_cast<Walk*>(data);
        w.addresses.push_back(address);
        return w.addresses.size() < w.most;
      },
      &walk);
  return walk.addresses;
}

TEST(Platform, TheStackIsWalkedFromTheCaller) {
  const auto all = addresses_from_here(1000);
  ASSERT_GE(all.size(), 3u);
  // This test's own code is on the stack: the return into it from
  // addresses_from_here lies in the program.
  platform::Module program;
  ASSERT_EQ(platform::list_modules(&program, 1), 1);
  int in_program = 0;
  for (const auto address : all) in_program += inside(program, address);
  EXPECT_GE(in_program, 2);
  EXPECT_EQ(addresses_from_here(2).size(), 2u) << "the walk ends when told to";
}

}  // namespace
