// SPDX-License-Identifier: 0BSD
// measure <runs> <input> <program>... [-- <i>/<j>...]: runs each program
// `runs` times with the input file on standard input and standard output on
// /dev/null, and prints for each, one line in the order given, the median
// wall time in seconds, the low and high quartiles of the times (the middle
// half of the runs lies between them) and the peak resident memory in KiB.
// With several programs the runs alternate (first, second, ..., first,
// second, ...), so that the machine's drift over seconds falls on all of them
// alike. Each <i>/<j> after "--" (programs counted from 0) adds one line: the
// median and the quartiles of the ratio of program i's time to program j's
// within each round, so that a drift between rounds does not widen it. For
// more than one run, one untimed run of each comes first, so that the first
// timed run finds the programs and the input in memory; a single run (a long
// one) is taken as it comes.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// One run: its wall time, and its peak memory through `peak_kib`.
double run_once(const char* input, const char* program, long* peak_kib) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(input, O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) >= 126) {
    std::fprintf(stderr, "measure: %s did not run\n", program);
    std::exit(1);
  }
  *peak_kib = std::max(*peak_kib, usage.ru_maxrss);
  return std::chrono::duration<double>(stop - start).count();
}

// The value at fraction `at` (0..1) of the sorted values, between the two
// nearest ones.
double quantile(const std::vector<double>& sorted, double at) {
  const double place = at * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(place);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (place - static_cast<double>(below));
}

void print_spread(std::vector<double> values, const char* format) {
  std::sort(values.begin(), values.end());
  std::printf(format, quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75));
}

int usage() {
  std::fprintf(stderr, "usage: measure <runs> <input> <program>... [-- <i>/<j>...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<const char*> programs;
  std::vector<std::pair<int, int>> ratios;
  int arg = 3;
  for (; arg < argc && std::strcmp(argv[arg], "--") != 0; ++arg) programs.push_back(argv[arg]);
  for (++arg; arg < argc; ++arg) {
    int over = -1, under = -1;
    if (std::sscanf(argv[arg], "%d/%d", &over, &under) != 2 || over < 0 || under < 0 ||
        over >= static_cast<int>(programs.size()) || under >= static_cast<int>(programs.size()))
      return usage();
    ratios.emplace_back(over, under);
  }
  if (programs.empty()) return usage();
  const std::size_t count = programs.size();
  std::vector<std::vector<double>> times(count);
  std::vector<long> peak_kib(count, 0);
  for (std::size_t p = 0; p < count && runs > 1; ++p) {
    long ignored = 0;
    run_once(argv[2], programs[p], &ignored);
  }
  for (int i = 0; i < runs; ++i)
    for (std::size_t p = 0; p < count; ++p) times[p].push_back(run_once(argv[2], programs[p], &peak_kib[p]));
  for (std::size_t p = 0; p < count; ++p) {
    print_spread(times[p], "%.4f %.4f %.4f");
    std::printf(" %ld\n", peak_kib[p]);
  }
  for (const auto& [over, under] : ratios) {
    std::vector<double> each(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) each[i] = times[over][i] / times[under][i];
    print_spread(each, "%.3f %.3f %.3f\n");
  }
}
