// SPDX-License-Identifier: 0BSD
#include "terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "process.hpp"

namespace harness {

using process::Clock;

Terminal::Terminal(const std::string& path, TerminalInput input) {
  Fd slave;
  const bool typed = input == TerminalInput::typed;
  process::open_raw_terminal(&master_, &slave, typed);
  Fd reading_end;
  if (typed) {
    // A duplicate, so that close_input() drops this one and master_ still reads the output.
    input_.reset(fcntl(master_.get(), F_DUPFD_CLOEXEC, 0));  // typing is writing to the terminal
  } else {
    int p[2];
    // Close-on-exec keeps the writing end out of the program; holding a copy, it would never see
    // its own input end.
    if (pipe2(p, O_CLOEXEC) < 0) process::fail("pipe");
    reading_end.reset(p[0]);
    input_.reset(p[1]);
  }
  Fd err(open("/dev/null", O_WRONLY | O_CLOEXEC));
  std::vector<std::string> store;
  auto env = process::environment({}, &store);
  pid_ = process::start({path, typed ? slave.get() : reading_end.get(), slave.get(), err.get(), env.data()});
}

Terminal::~Terminal() {
  // After finish() pid_ is -1 and the child is already reaped; killing its old number could hit
  // another process.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void Terminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(input_.get(), bytes.data(), bytes.size());
    if (n < 0) process::fail("write");
    // write may take fewer bytes than offered; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Terminal::close_input() { input_.reset(); }

std::string Terminal::read(std::size_t want, std::chrono::milliseconds wait) {
  std::string got;
  const auto deadline = Clock::now() + wait;
  while (got.size() < want) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd fd{master_.get(), POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    ssize_t n = ::read(master_.get(), chunk, sizeof chunk);
    // Linux gives EIO here once no slave end is open any more, so an error also counts as the end
    // of output.
    if (n <= 0) break;
    got.append(chunk, static_cast<std::size_t>(n));
  }
  return got;
}

int Terminal::finish(std::string* rest) {
  int raw = 0;
  waitpid(pid_, &raw, 0);
  pid_ = -1;
  rest->clear();
  // The program has ended; non-blocking reads take what is left without waiting for more.
  fcntl(master_.get(), F_SETFL, O_NONBLOCK);
  while (process::drain(master_.get(), rest)) {
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace harness
