// SPDX-License-Identifier: 0BSD
#include "run.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>

#include "process.hpp"

namespace judge {
namespace {

// The processor time a run may take: the whole seconds of its time limit and one more.
rlim_t processor_seconds(const Limits& limits) { return static_cast<rlim_t>(limits.seconds) + 1; }

// In the child: the program's streams, limits and processor, then the
// program. A failure to start is told through `report` (closed on exec).
[[noreturn]] void exec_child(const std::vector<std::string>& argv, int input, int output, int error,
                             const Limits& limits, int report) {
  setpgid(0, 0);
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  dup2(input, 0);
  dup2(output, 1);
  dup2(error, 2);
  // The processor time ends a second after the wall-clock limit: a backstop
  // for a program the kill at the limit would find too late. SIGXCPU at the
  // soft limit, SIGKILL a second later for one that ignores it.
  const rlim_t cpu = processor_seconds(limits);
  const rlimit cpu_limit = {cpu, cpu + 1};
  setrlimit(RLIMIT_CPU, &cpu_limit);
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (limits.output_bytes > 0) {
    // One byte more than allowed may be written: a file longer than the limit
    // is one the program wrote past it.
    const rlimit output_limit = {limits.output_bytes + 1, limits.output_bytes + 1};
    setrlimit(RLIMIT_FSIZE, &output_limit);
  }
  if (limits.processor >= 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(limits.processor, &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  const int failure = errno;
  if (write(report, &failure, sizeof failure) < 0) _exit(127);
  _exit(127);
}

// The errno the child reported, or 0 when it started the program (the pipe
// closed on exec with nothing written).
int start_error(int report) {
  int failure = 0;
  for (;;) {
    const ssize_t got = read(report, &failure, sizeof failure);
    if (got < 0 && errno == EINTR) continue;
    return got == static_cast<ssize_t>(sizeof failure) ? failure : 0;
  }
}

void kill_tree(pid_t pid, const std::vector<Process>& tree) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  for (const Process& process : tree) kill(process.pid, SIGKILL);
}

}  // namespace

Run run_tree(const std::vector<std::string>& argv, int input, int output, int error, const Limits& limits) {
  Run run;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    run.exec_error = errno;
    return run;
  }
  // SIGCHLD held back, to be waited for: the end of the program is seen at
  // once, not at the next look, and its time is its own.
  sigset_t child_ended, before;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_ended, &before);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) exec_child(argv, input, output, error, limits, report[1]);
  close(report[1]);
  if (pid < 0) {
    run.exec_error = errno;
    close(report[0]);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return run;
  }
  setpgid(pid, pid);
  run.exec_error = start_error(report[0]);
  close(report[0]);

  rusage usage{};
  bool killed = false;
  timespec pause = {0, 200000};
  // The tree is found anew through all of /proc every tree_look_ms, its
  // known processes' memory read at every look between.
  constexpr double tree_look_ms = 50;
  std::vector<Process> tree;
  double tree_found_at = -tree_look_ms;
  for (;;) {
    const pid_t done = wait4(pid, &run.status, WNOHANG, &usage);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed * 1000 - tree_found_at >= tree_look_ms) {
      tree = descendants(getpid());
      tree_found_at = elapsed * 1000;
    }
    run.peak_kib = std::max(run.peak_kib, tree_memory_kib(tree));
    run.timed_out = elapsed > limits.seconds;
    run.over_memory = !run.timed_out && limits.memory_kib > 0 && run.peak_kib > limits.memory_kib;
    if (run.timed_out || run.over_memory) {
      kill_tree(pid, tree);
      killed = true;
      while (wait4(pid, &run.status, 0, &usage) < 0 && errno == EINTR) {
      }
      break;
    }
    sigtimedwait(&child_ended, nullptr, &pause);
    pause.tv_nsec = std::min(pause.tv_nsec * 2, 5000000L);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  end_descendants();
  if (run.exec_error != 0) return run;

  // Every process of the tree has been reaped by now, by its parent or by
  // this one: the largest of their peaks, the kernel's own figure, catches a
  // growth between two looks.
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  run.peak_kib = std::max({run.peak_kib, usage.ru_maxrss, children.ru_maxrss});
  if (limits.memory_kib > 0 && run.peak_kib > limits.memory_kib && !run.timed_out) run.over_memory = true;
  // A processor-time kill is a time limit: SIGXCPU at the soft limit, or the
  // SIGKILL of the hard limit for a program that ignores SIGXCPU (a SIGKILL
  // from elsewhere comes with less processor time than that).
  if (WIFSIGNALED(run.status) && !killed) {
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const double soft = static_cast<double>(processor_seconds(limits));
    if (WTERMSIG(run.status) == SIGXCPU || (WTERMSIG(run.status) == SIGKILL && cpu >= soft)) run.timed_out = true;
  }
  return run;
}

}  // namespace judge
