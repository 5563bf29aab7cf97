// conrt-judge: runs a program on a folder of cases under a time and a memory
// limit, as an automatic judge does, and gives one verdict per case.
//
//   conrt-judge [options] <program> <case.in | folder>...
//   conrt-judge [options] --by-name <program-folder> <case.in | folder>...
//
// A case is <name>.in, the program's standard input, and <name>.ans beside
// it, the expected standard output, compared byte for byte; a folder stands
// for every <name>.in in it, in name order. With --by-name each case runs the
// program of its own name in <program-folder> (the layout of examples/).
//
// Verdicts, in this order: time limit (wall-clock time, the program killed at
// the limit; also when its processor time runs out); memory limit (its peak
// resident memory, watched while it runs and taken from the kernel when it
// ends, above the limit; it is killed once seen above); run-time error (a
// checked program's run-time error message with its number and the place
// named through the symbolizer, or any other non-zero exit status or death
// by a signal); wrong answer (the first differing byte and its line); OK.
//
// Exit status: 0 when every case is OK, 1 when one is not, 2 on a usage error
// or when a case cannot be run at all.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare.hpp"
#include "symbolizer.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view usage =
    "usage: conrt-judge [--time-limit <seconds>] [--memory-limit <MiB>] [--by-name] <program> <case.in | folder>...";

constexpr std::string_view help =
    "Runs the program on each case, <name>.in as its standard input, and compares\n"
    "its standard output byte for byte with <name>.ans. One line per case, then a\n"
    "summary.\n"
    "\n"
    "  --time-limit <seconds>   wall-clock limit per case (default 2)\n"
    "  --memory-limit <MiB>     peak resident memory per case (default 256)\n"
    "  --by-name                <program> is a folder: each case runs the program\n"
    "                           of its own name there\n"
    "  --help, --version\n"
    "\n"
    "Verdicts: OK, wrong answer (first differing byte and line), run-time error\n"
    "(number and place), time limit, memory limit. Exit status 0 when every case\n"
    "is OK, 1 when one is not, 2 on a usage error. See conrt-judge(1).\n";

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "conrt-judge: " << why << '\n';
  std::exit(2);
}

struct Options {
  double time_limit = 2;      // seconds
  double memory_limit = 256;  // MiB
  bool by_name = false;
  std::string program;
  std::vector<std::string> cases;
};

double positive_number(std::string_view option, const char* text) {
  char* end = nullptr;
  const double value = text ? std::strtod(text, &end) : 0;
  if (!text || end == text || *end != '\0' || !(value > 0) || value > 1e6)
    give_up(std::string(option) + " needs a positive number; " + std::string(usage));
  return value;
}

Options parse_options(int argc, char** argv) {
  Options options;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << usage << "\n\n" << help;
      std::exit(0);
    } else if (arg == "--version") {
      std::cout << "conrt-judge " << SUITE_VERSION << '\n';
      std::exit(0);
    } else if (arg == "--time-limit") {
      options.time_limit = positive_number(arg, i + 1 < argc ? argv[++i] : nullptr);
    } else if (arg == "--memory-limit") {
      options.memory_limit = positive_number(arg, i + 1 < argc ? argv[++i] : nullptr);
    } else if (arg == "--by-name") {
      options.by_name = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      give_up("unknown option " + std::string(arg) + "; " + std::string(usage));
    } else {
      operands.emplace_back(arg);
    }
  }
  if (operands.size() < 2) give_up(std::string(usage));
  options.program = operands[0];
  options.cases.assign(operands.begin() + 1, operands.end());
  return options;
}

// Every <name>.in the operands name, a folder standing for its own, sorted.
std::vector<fs::path> case_inputs(const std::vector<std::string>& operands) {
  std::vector<fs::path> inputs;
  for (const std::string& operand : operands) {
    std::error_code error;
    if (fs::is_directory(operand, error)) {
      std::vector<fs::path> found;
      for (const auto& entry : fs::directory_iterator(operand, error))
        if (entry.path().extension() == ".in") found.push_back(entry.path());
      if (error) give_up("cannot list " + operand);
      std::sort(found.begin(), found.end());
      inputs.insert(inputs.end(), found.begin(), found.end());
    } else if (fs::path(operand).extension() == ".in" && fs::is_regular_file(operand, error)) {
      inputs.emplace_back(operand);
    } else {
      give_up(operand + " is neither a folder nor a case's <name>.in file");
    }
  }
  return inputs;
}

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A file descriptor for what the program writes: an unnamed temporary file.
int scratch_file() {
  char name[] = "/tmp/conrt-judge-XXXXXX";
  const int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) give_up("cannot make a temporary file");
  unlink(name);
  return fd;
}

std::string contents_of(int fd) {
  std::string text;
  char chunk[65536];
  for (off_t at = 0;;) {
    const ssize_t got = pread(fd, chunk, sizeof chunk, at);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

// The peak resident memory of a running process, in KiB, from /proc (0 when
// it cannot be read).
long peak_kib_now(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

struct Run {
  bool timed_out = false;
  bool over_memory = false;
  int status = 0;  // as waitpid gives it
  double seconds = 0;
  long peak_kib = 0;
  std::string out;
  std::string err;
};

constexpr rlim_t output_limit_bytes = rlim_t{256} << 20;

[[noreturn]] void exec_program(const std::string& program, int input, int out, int err, const Options& options) {
  setpgid(0, 0);
  dup2(input, 0);
  dup2(out, 1);
  dup2(err, 2);
  // A backstop for a program that ignores the wall-clock kill's timing: its
  // processor time ends a second after the limit.
  const rlim_t cpu = static_cast<rlim_t>(options.time_limit) + 1;
  const rlimit cpu_limit = {cpu, cpu + 1};
  setrlimit(RLIMIT_CPU, &cpu_limit);
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // The output is kept in a temporary file and then in memory: a runaway
  // writer fails its writes past this size instead of filling the disk.
  const rlimit output_limit = {output_limit_bytes, output_limit_bytes};
  setrlimit(RLIMIT_FSIZE, &output_limit);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  execv(program.c_str(), argv);
  _exit(127);
}

// Runs `program` on `input` until it ends or passes a limit (then it and its
// process group are killed).
Run run_case(const std::string& program, const fs::path& input, const Options& options) {
  const int input_fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (input_fd < 0) give_up("cannot read " + input.string());
  const int out_fd = scratch_file(), err_fd = scratch_file();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) give_up("cannot start " + program);
  if (pid == 0) exec_program(program, input_fd, out_fd, err_fd, options);
  setpgid(pid, pid);

  Run run;
  const long limit_kib = static_cast<long>(options.memory_limit * 1024);
  rusage resources{};
  timespec pause = {0, 200000};
  for (;;) {
    const pid_t done = wait4(pid, &run.status, WNOHANG, &resources);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done == pid) {
      run.seconds = elapsed;
      break;
    }
    const bool late = elapsed > options.time_limit;
    const bool big = !late && peak_kib_now(pid) > limit_kib;
    if (late || big) {
      run.timed_out = late;
      run.over_memory = big;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    }
    nanosleep(&pause, nullptr);
    pause.tv_nsec = std::min(pause.tv_nsec * 2, 5000000L);
  }
  run.peak_kib = resources.ru_maxrss;
  if (run.peak_kib > limit_kib) run.over_memory = true;
  if (WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGXCPU) run.timed_out = true;
  run.out = contents_of(out_fd);
  run.err = contents_of(err_fd);
  close(input_fd);
  close(out_fd);
  close(err_fd);
  return run;
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

std::string mib_text(double kib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024);
  return text;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// The run-time error verdict: the message's number and its place named, or
// the exit status or signal of a program that wrote no message.
std::string run_error_verdict(const std::string& program, const Run& run) {
  if (WIFSIGNALED(run.status)) {
    const int signal = WTERMSIG(run.status);
    const char* name = sigabbrev_np(signal);
    return "run-time error: killed by signal " + std::to_string(signal) +
           (name ? std::string(" (SIG") + name + ")" : "");
  }
  const int status = WEXITSTATUS(run.status);
  if (status == 127) return "run-time error: cannot run " + program;
  symbolize::Symbolized named;
  const std::string problem = symbolize::symbolize_output(program, run.out, &named);
  if (problem.empty() && named.message.number % 256 == status) {
    const symbolize::Places& places = named.places.front();
    char place[16];
    std::snprintf(place, sizeof place, "$%08X", named.message.place);
    return "run-time error " + std::to_string(named.message.number) + " at " + place + ": " + places.front().function +
           " at " + places.front().file_line;
  }
  std::string verdict = "run-time error: exit status " + std::to_string(status);
  if (!run.err.empty())
    verdict += " (" + first_line(run.err) + ")";
  else if (run.out.find("Runtime error ") != std::string::npos)
    verdict += " (place not named: " + problem + ")";
  return verdict;
}

// The verdict's kind, for the summary, and its line.
struct Verdict {
  std::string kind;
  std::string line;
};

Verdict judge_case(const std::string& program, const fs::path& input, const Options& options) {
  fs::path answer_path = input;
  answer_path.replace_extension(".ans");
  const auto answer = read_file(answer_path);
  if (!answer) return {"no answer", "no answer file " + answer_path.string()};
  std::error_code error;
  if (!fs::is_regular_file(program, error) || access(program.c_str(), X_OK) != 0)
    return {"no program", "no program " + program};
  const Run run = run_case(program, input, options);
  const std::string usage_note =
      " (" + seconds_text(run.seconds) + ", " + mib_text(static_cast<double>(run.peak_kib)) + ")";
  if (run.timed_out) return {"time limit", "time limit: over " + seconds_text(options.time_limit)};
  if (run.over_memory)
    return {"memory limit", "memory limit: over " + mib_text(options.memory_limit * 1024) + usage_note};
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
    return {"run-time error", run_error_verdict(program, run) + usage_note};
  const judge::Difference difference = judge::first_difference(run.out, *answer);
  if (!difference.same)
    return {"wrong answer", "wrong answer at " + judge::describe(difference, run.out, *answer) + usage_note};
  return {"OK", "OK" + usage_note};
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  const std::vector<fs::path> inputs = case_inputs(options.cases);
  if (inputs.empty()) give_up("no case (<name>.in) found");
  std::map<std::string, int> counts;
  const std::vector<std::string> order = {"OK",           "wrong answer", "run-time error", "time limit",
                                          "memory limit", "no answer",    "no program"};
  for (const fs::path& input : inputs) {
    const std::string name = input.stem().string();
    const std::string program = options.by_name ? (fs::path(options.program) / name).string() : options.program;
    const Verdict verdict = judge_case(program, input, options);
    std::cout << name << ": " << verdict.line << '\n' << std::flush;
    ++counts[verdict.kind];
  }
  std::string summary = std::to_string(inputs.size()) + (inputs.size() == 1 ? " case:" : " cases:");
  const char* separator = " ";
  for (const std::string& kind : order) {
    if (counts[kind] == 0) continue;
    summary += separator + std::to_string(counts[kind]) + " " + kind;
    separator = ", ";
  }
  std::cout << summary << '\n';
  return counts["OK"] == static_cast<int>(inputs.size()) ? 0 : 1;
}
