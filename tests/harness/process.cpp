// SPDX-License-Identifier: 0BSD
#include "process.hpp"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "io_failure.hpp"
#include "target.hpp"

// Prepares a child's descriptors and environment in the harness, starts it, and reads back what it
// wrote. start() builds the command and forks, and the child goes through exec_child(), which does
// not return; decode_status() splits the wait status the caller collects later. Failed setup in
// the harness throws through fail(), while a failed limit or exec ends the child with 126 or 127.
extern char** environ;

namespace harness::process {

void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

Fd memory_file(std::string_view bytes) {
  Fd fd(memfd_create("harness", MFD_CLOEXEC));
  if (!fd.open()) fail("memfd_create");
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) fail("write");
    done += static_cast<std::size_t>(n);
  }
  // The child's descriptor shares this file offset, so without the rewind its first read would
  // find the end.
  lseek(fd.get(), 0, SEEK_SET);
  return fd;
}

std::string slurp(int fd) {
  std::string all;
  lseek(fd, 0, SEEK_SET);
  char chunk[65536];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<std::size_t>(n));
  return all;
}

bool drain(int fd, std::string* into, std::size_t most) {
  char chunk[65536];
  ssize_t n = ::read(fd, chunk, most < sizeof chunk ? most : sizeof chunk);
  if (n > 0) {
    into->append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  // No data yet or an interrupted read means try again later; end of file and other errors count
  // as the end.
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void open_raw_terminal(Fd* master, Fd* slave, bool typed_lines) {
  int m = -1, s = -1;
  if (openpty(&m, &s, nullptr, nullptr, nullptr) < 0) fail("openpty");
  master->reset(m);
  slave->reset(s);
  termios mode{};
  tcgetattr(s, &mode);
  cfmakeraw(&mode);
  if (typed_lines) {  // input line by line with Ctrl-D as the end of file; output still raw
    mode.c_lflag |= ICANON;
    mode.c_cc[VEOF] = 4;
  }
  tcsetattr(s, TCSANOW, &mode);
  fcntl(m, F_SETFD, FD_CLOEXEC);
}

std::vector<char*> environment(const std::vector<std::string>& extra, std::vector<std::string>* store) {
  for (char** e = environ; *e; ++e) store->emplace_back(*e);
  // The symbolizer reads the target's programs with the target's addr2line.
  if (!target().build.empty()) store->push_back("CONRT_ADDR2LINE=" + target().addr2line);
  for (const auto& e : extra) store->push_back(e);
  std::vector<char*> list;
  // The pointers are taken only once the store is complete, as a growing vector can move its
  // strings.
  for (auto& e : *store) list.push_back(e.data());
  list.push_back(nullptr);
  return list;
}

namespace {

// In the child: the resource limits the options ask for, the program's alone.
void set_limits(const Options& options) {
  auto limit = [](int resource, long long bytes) {
    // Zero or a negative value leaves the inherited limit.
    if (bytes <= 0) return;
    const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(resource, &value) != 0) _exit(126);
  };
  limit(RLIMIT_AS, options.address_space);
  limit(RLIMIT_FSIZE, options.file_size);
}

}  // namespace

void exec_child(const Child& child) {
  // The signal mask and an ignored SIGPIPE would survive exec, so both are reset first.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (child.in < 0) {
    close(0);
  } else if (child.in != 0) {
    // The copy dup2 makes lacks the close-on-exec flag, so it stays open in the program.
    dup2(child.in, 0);
  }
  dup2(child.out, 1);
  dup2(child.err, 2);
  // This must come before the loop below, which closes the socket.
  if (child.notify >= 0) io_failure::hand_over_listener(child.notify);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  if (child.options != nullptr) set_limits(*child.options);
  std::vector<char*> argv;
  for (const auto& arg : child.command) argv.push_back(const_cast<char*>(arg.c_str()));
  if (child.options != nullptr)
    for (const auto& arg : child.options->args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execve(argv[0], argv.data(), child.env);
  // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied from the
  // harness.
  _exit(127);
}

int start(const Child& given) {
  Child child = given;
  // Built before fork: the child only execs.
  const auto command = start_command(child.path);
  child.command = command;
  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) exec_child(child);
  return pid;
}

// Sets one field and leaves the other alone: exit code 3 gives status 3, a SIGKILL gives signal 9.
void decode_status(int raw, Result* result) {
  if (WIFEXITED(raw)) {
    result->status = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    result->signal = WTERMSIG(raw);
  }
}

}  // namespace harness::process
