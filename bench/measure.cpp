// measure <runs> <input> <program>...: runs each program `runs` times with the
// input file on standard input and standard output on /dev/null, and prints
// for each, one line in the order given, the median wall time in seconds and
// the peak resident memory in KiB. With several programs the runs alternate
// (first, second, ..., first, second, ...), so that the machine's drift over
// seconds falls on all of them alike. For more than one run, one untimed run
// of each comes first, so that the first timed run finds the programs and
// the input in memory; a single run (a long one) is taken as it comes.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: measure <runs> <input> <program>...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const int programs = argc - 3;
  std::vector<std::vector<double>> times(programs);
  std::vector<long> peak_kib(programs, 0);
  for (int p = 0; p < programs && runs > 1; ++p) {
    long ignored = 0;
    run_once(argv[2], argv[3 + p], &ignored);
  }
  for (int i = 0; i < runs; ++i)
    for (int p = 0; p < programs; ++p) times[p].push_back(run_once(argv[2], argv[3 + p], &peak_kib[p]));
  for (int p = 0; p < programs; ++p) {
    std::sort(times[p].begin(), times[p].end());
    std::printf("%.4f %ld\n", times[p][times[p].size() / 2], peak_kib[p]);
  }
}
