// SPDX-License-Identifier: 0BSD
// conrt-judge: runs a program on a folder of cases under a time, a memory and
// an output limit, as an automatic judge does, and gives one verdict per case.
//
//   conrt-judge [options] <program> <case.in | folder>...
//   conrt-judge [options] --by-name <program-folder> <case.in | folder>...
//
// A case is <name>.in, the program's standard input, and <name>.ans beside
// it, the expected standard output, compared byte for byte, token by token
// (--tokens) or by an output validator (--validator). A folder stands for
// every <name>.in below it, in natural order; a folder holding data/ is a
// problem package, its cases those below data/.
//
// Each case runs under a supervisor process of its own, the reaper of every
// process the program starts: it watches the whole tree's memory, and when
// the case ends it kills whatever is left. With --jobs N, N supervisors run
// side by side, each case's program on a processor of its own; the verdicts
// are printed in the cases' order all the same.
//
// Exit status: 0 when every case is OK, 1 when one is not, 2 on a usage error
// or when no case is found, 130 when interrupted.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "compare.hpp"
#include "process.hpp"
#include "run.hpp"
#include "symbolizer.hpp"

namespace {

namespace fs = std::filesystem;
using judge::shown;

constexpr std::string_view usage =
    "usage: conrt-judge [--time-limit <seconds>] [--memory-limit <MiB>] [--output-limit <MiB>] [--jobs <n>]\n"
    "                   [--tokens [--case-sensitive] [--space-change-sensitive] | --validator <program>]\n"
    "                   [--junit <file>] [--by-name] <program> <case.in | folder>...";

constexpr std::string_view help =
    "Runs the program on each case, <name>.in as its standard input, and compares\n"
    "its standard output byte for byte with <name>.ans. One line per case, then a\n"
    "summary. A folder holding data/ (data/sample, data/secret) is a problem package.\n"
    "\n"
    "  --time-limit <seconds>    wall-clock limit per case (default 2)\n"
    "  --memory-limit <MiB>      resident memory of the program's processes (default 256)\n"
    "  --output-limit <MiB>      standard output and error, each (default 256)\n"
    "  --jobs <n>                n cases side by side, each on a processor of its own\n"
    "  --tokens                  compare white-space-separated tokens, letters of either\n"
    "                            case alike, in place of the bytes\n"
    "  --case-sensitive          with --tokens: letters compare by case too\n"
    "  --space-change-sensitive  with --tokens: the white space must be the same too\n"
    "  --validator <program>     judge by an output validator: <program> input answer\n"
    "                            feedback_dir < output; exit 42 accepted, 43 wrong answer\n"
    "  --junit <file>            also write the verdicts as JUnit XML\n"
    "  --by-name                 <program> is a folder: each case runs the program\n"
    "                            of its own name there\n"
    "  --help, --version\n"
    "\n"
    "Verdicts: OK, wrong answer, run-time error (number and place), time limit,\n"
    "memory limit, output limit; no answer, no input, no program, validator error,\n"
    "judge error for a case that cannot be judged. Exit status 0 when every case\n"
    "is OK, 1 when one is not, 2 on a usage error. See conrt-judge(1).\n";

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "conrt-judge: " << why << '\n';
  std::exit(2);
}

struct Options {
  double time_limit = 2;      // seconds
  double memory_limit = 256;  // MiB
  double output_limit = 256;  // MiB
  int jobs = 0;               // 0: one case at a time, on any processor
  bool by_name = false;
  bool tokens = false;
  judge::TokenRules rules;
  std::string validator;
  std::string junit;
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

// The processors this process may run on.
std::vector<int> processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::vector<int> found;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return found;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) found.push_back(cpu);
  return found;
}

int job_count(const char* text) {
  const double value = positive_number("--jobs", text);
  const auto at_hand = processors().size();
  if (value != std::floor(value)) give_up("--jobs needs a whole number; " + std::string(usage));
  if (value > static_cast<double>(at_hand))
    give_up("--jobs " + std::string(text) + ": only " + std::to_string(at_hand) +
            " processors are at hand, each case needs one of its own");
  return static_cast<int>(value);
}

Options parse_options(int argc, char** argv) {
  Options options;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // "--name=value" as "--name value".
    std::optional<std::string> joined;
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      joined = arg.substr(arg.find('=') + 1);
      arg.erase(arg.find('='));
    }
    const auto value = [&]() -> const char* {
      if (joined) return joined->c_str();
      return i + 1 < argc ? argv[++i] : nullptr;
    };
    const auto flag = [&] {
      if (joined) give_up(arg + " takes no value; " + std::string(usage));
      return true;
    };
    if (arg == "--help" && flag()) {
      std::cout << usage << "\n\n" << help;
      std::exit(0);
    } else if (arg == "--version" && flag()) {
      std::cout << "conrt-judge " << SUITE_VERSION << '\n';
      std::exit(0);
    } else if (arg == "--time-limit") {
      options.time_limit = positive_number(arg, value());
    } else if (arg == "--memory-limit") {
      options.memory_limit = positive_number(arg, value());
    } else if (arg == "--output-limit") {
      options.output_limit = positive_number(arg, value());
    } else if (arg == "--jobs") {
      options.jobs = job_count(value());
    } else if (arg == "--by-name") {
      options.by_name = flag();
    } else if (arg == "--tokens") {
      options.tokens = flag();
    } else if (arg == "--case-sensitive") {
      options.rules.case_sensitive = flag();
    } else if (arg == "--space-change-sensitive") {
      options.rules.space_change_sensitive = flag();
    } else if (arg == "--validator" || arg == "--junit") {
      const char* given = value();
      if (given == nullptr || *given == '\0') give_up(arg + " needs a file; " + std::string(usage));
      (arg == "--validator" ? options.validator : options.junit) = given;
    } else if (arg.size() > 1 && arg[0] == '-') {
      give_up("unknown option " + shown(arg) + "; " + std::string(usage));
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() < 2) give_up(std::string(usage));
  if ((options.rules.case_sensitive || options.rules.space_change_sensitive) && !options.tokens)
    give_up("--case-sensitive and --space-change-sensitive go with --tokens");
  if (options.tokens && !options.validator.empty()) give_up("--tokens and --validator exclude each other");
  if (!options.validator.empty() && access(options.validator.c_str(), X_OK) != 0)
    give_up("no validator program " + shown(options.validator));
  options.program = operands[0];
  options.cases.assign(operands.begin() + 1, operands.end());
  return options;
}

// ---- One case, judged in its supervisor process ----

// A file descriptor for what a program writes: an unnamed temporary file.
int scratch_file() {
  char name[] = "/tmp/conrt-judge-XXXXXX";
  const int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot make a temporary file: ") + std::strerror(errno));
  unlink(name);
  return fd;
}

// A file descriptor that closes itself.
struct File {
  int fd = -1;
  File() = default;
  explicit File(int descriptor) : fd(descriptor) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (fd >= 0) close(fd);
  }
};

const char* kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Opens a case's file for reading, never waiting (a FIFO would), and only
// when it is a regular file; else says why not in `problem`.
int open_case_file(const fs::path& path, std::string* problem) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *problem = errno == ENOENT ? "no file " + shown(path.string())
                               : "cannot read " + shown(path.string()) + ": " + std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *problem = shown(path.string()) + " is " + kind_of_file(status.st_mode);
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, 0);
  return fd;
}

std::uint64_t file_size(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// The first line of a file, up to `most` bytes, shown on one line.
std::string first_line(int fd, std::size_t most = 200) {
  std::string text(most, '\0');
  const ssize_t got = pread(fd, text.data(), most, 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::size_t end = text.find('\n');
  const bool cut = end == std::string::npos && text.size() == most;
  text = text.substr(0, end);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return shown(text) + (cut ? "..." : "");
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

std::string signal_text(int signal) {
  const char* name = sigabbrev_np(signal);
  return "killed by signal " + std::to_string(signal) + (name ? std::string(" (SIG") + name + ")" : "");
}

// The longest run-time error message: "Runtime error 65535 at $XXXXXXXX"
// and the error place's line, at most 257 back-trace lines, the empty line,
// each ended by CR LF. A message ends the output, so the judge reads no more
// than this of its end.
constexpr std::size_t message_head_bytes = 34, address_line_bytes = 13, most_trace_lines = 257;
constexpr std::size_t longest_message = message_head_bytes + address_line_bytes * (1 + most_trace_lines) + 2;

// The end of the output from the last "Runtime error " in its last
// longest_message bytes, or "" when there is none.
std::string message_at_end(int output_fd) {
  const std::uint64_t size = file_size(output_fd);
  const std::uint64_t from = size > longest_message ? size - longest_message : 0;
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  const ssize_t got = pread(output_fd, tail.data(), tail.size(), static_cast<off_t>(from));
  tail.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::size_t head = tail.rfind("Runtime error ");
  return head == std::string::npos ? "" : tail.substr(head);
}

// What the symbolizer made of a message: its verdict line, or why it could
// not name the place.
struct Naming {
  bool named = false;
  std::string text;
};

Naming name_message(const std::string& program, const std::string& message, int status) {
  try {
    symbolize::Symbolized named;
    const std::string problem = symbolize::symbolize_output(program, message, &named);
    if (!problem.empty()) return {false, problem};
    if (named.message.number % 256 != status) return {false, "its number does not match the exit status"};
    if (named.places.empty() || named.places.front().empty()) return {false, "the symbolizer named no place"};
    const symbolize::Place& place = named.places.front().front();
    char address[16];
    std::snprintf(address, sizeof address, "$%08X", named.message.place);
    return {true, "run-time error " + std::to_string(named.message.number) + " at " + address + ": " + place.function +
                      " at " + place.file_line};
  } catch (const std::exception& error) {
    return {false, std::string("the symbolizer failed: ") + error.what()};
  }
}

constexpr int symbolizer_patience_ms = 20000;

// Names the message in a process of its own, given symbolizer_patience_ms:
// whatever the program's file holds, the supervisor neither stops nor grows
// with it. `peak_kib` takes that process's peak.
Naming name_apart(const std::string& program, const std::string& message, int status, long* peak_kib) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return {false, "cannot start the symbolizer"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    const Naming naming = name_message(program, message, status);
    const std::string answer = (naming.named ? "1" : "0") + shown(naming.text).substr(0, 4000);
    if (write(channel[1], answer.data(), answer.size()) < 0) _exit(1);
    _exit(0);
  }
  close(channel[1]);
  std::string answer;
  if (pid > 0) {
    pollfd ready = {channel[0], POLLIN, 0};
    char chunk[4096];
    for (;;) {
      const int seen = poll(&ready, 1, symbolizer_patience_ms);
      if (seen < 0 && errno == EINTR) continue;
      const ssize_t got = seen > 0 ? read(channel[0], chunk, sizeof chunk) : 0;
      if (got <= 0) break;
      answer.append(chunk, static_cast<std::size_t>(got));
    }
    kill(pid, SIGKILL);
    rusage resources{};
    while (wait4(pid, nullptr, 0, &resources) < 0 && errno == EINTR) {
    }
    *peak_kib = std::max(*peak_kib, resources.ru_maxrss);
    judge::end_descendants();
  }
  close(channel[0]);
  if (answer.empty()) return {false, "the symbolizer gave no answer"};
  return {answer[0] == '1', answer.substr(1)};
}

// The run-time error verdict: the message's number and its place named, or
// the exit status or signal of a program that wrote no message.
std::string run_error_verdict(const std::string& program, const judge::Run& run, int output_fd, int error_fd,
                              long* peak_kib) {
  if (WIFSIGNALED(run.status)) return "run-time error: " + signal_text(WTERMSIG(run.status));
  const int status = WEXITSTATUS(run.status);
  const std::string message = message_at_end(output_fd);
  Naming naming;
  if (!message.empty()) {
    naming = name_apart(program, message, status, peak_kib);
    if (naming.named) return naming.text;
  }
  std::string verdict = "run-time error: exit status " + std::to_string(status);
  if (file_size(error_fd) > 0)
    verdict += " (" + first_line(error_fd) + ")";
  else if (!message.empty())
    verdict += " (place not named: " + naming.text + ")";
  return verdict;
}

// The verdict's kind, for the summary, its line, and the time it took.
struct Verdict {
  std::string kind;
  std::string line;
  double seconds = 0;
};

struct Setting {
  const Options& options;
  int processor = -1;
  long* peak_kib;  // the supervisor's own peak, with the symbolizer's
};

judge::Limits limits_of(const Options& options, int processor) {
  judge::Limits limits;
  limits.seconds = options.time_limit;
  limits.memory_kib = static_cast<long>(options.memory_limit * 1024);
  limits.output_bytes = static_cast<rlim_t>(options.output_limit * 1024 * 1024);
  limits.processor = processor;
  return limits;
}

// A feedback folder of its own for a validator run, removed at the end.
struct FeedbackFolder {
  std::string path;
  FeedbackFolder() {
    char name[] = "/tmp/conrt-judge-feedback-XXXXXX";
    if (mkdtemp(name) == nullptr)
      throw std::runtime_error(std::string("cannot make a feedback folder: ") + std::strerror(errno));
    path = name;
  }
  ~FeedbackFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // The first line of judgemessage.txt, or "".
  std::string message() const {
    const int fd = open((path + "/judgemessage.txt").c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat status {};
    const std::string line = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? first_line(fd) : "";
    close(fd);
    return line;
  }
};

// The validator's verdict on the output: 42 OK, 43 wrong answer, any other
// end a validator error; its judgemessage.txt (else its standard error's
// first line) said with it.
Verdict validate(const judge::Case& one, int output_fd, const Setting& setting, const std::string& usage_note) {
  const Options& options = setting.options;
  // The validator reads the output through a descriptor of its own, read-only.
  const std::string own = "/proc/self/fd/" + std::to_string(output_fd);
  File output(open(own.c_str(), O_RDONLY | O_CLOEXEC));
  if (output.fd < 0) output.fd = dup(output_fd);
  lseek(output.fd, 0, SEEK_SET);
  File out(scratch_file()), err(scratch_file());
  FeedbackFolder feedback;
  judge::Limits limits = limits_of(options, setting.processor);
  limits.seconds = std::max(10.0, 5 * options.time_limit);
  limits.memory_kib = 0;
  const judge::Run run = judge::run_tree({options.validator, one.input.string(), one.answer.string(), feedback.path},
                                         output.fd, out.fd, err.fd, limits);
  std::string said = feedback.message();
  if (said.empty() && file_size(err.fd) > 0) said = first_line(err.fd);
  const std::string note = said.empty() ? "" : ": " + said;
  if (run.exec_error != 0)
    return {"validator error",
            "validator error: cannot run " + shown(options.validator) + ": " + std::strerror(run.exec_error)};
  if (run.timed_out)
    return {"validator error", "validator error: over its time limit of " + seconds_text(limits.seconds)};
  if (WIFSIGNALED(run.status))
    return {"validator error", "validator error: " + signal_text(WTERMSIG(run.status)) + note};
  const int status = WEXITSTATUS(run.status);
  if (status == 42) return {"OK", "OK" + usage_note};
  if (status == 43) return {"wrong answer", "wrong answer" + note + usage_note};
  return {"validator error", "validator error: exit status " + std::to_string(status) + note};
}

Verdict judge_case(const judge::Case& one, const std::string& program, const Setting& setting) {
  if (!one.refused_kind.empty()) return {one.refused_kind, one.refused_line};
  const Options& options = setting.options;
  std::string problem;
  struct stat status {};
  if (stat(program.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || access(program.c_str(), X_OK) != 0)
    return {"no program", "no program " + shown(program)};
  File input(open_case_file(one.input, &problem));
  if (input.fd < 0) return {"no input", "no input: " + problem};
  File answer(open_case_file(one.answer, &problem));
  if (answer.fd < 0) return {"no answer", "no answer: " + problem};
  File out(scratch_file()), err(scratch_file());
  const judge::Limits limits = limits_of(options, setting.processor);
  const judge::Run run = judge::run_tree({program}, input.fd, out.fd, err.fd, limits);
  if (run.exec_error != 0)
    return {"no program", "no program: cannot run " + shown(program) + ": " + std::strerror(run.exec_error)};
  const std::string usage_note =
      " (" + seconds_text(run.seconds) + ", " + mib_text(static_cast<double>(run.peak_kib)) + ")";
  const auto verdict = [&](const char* kind, const std::string& line) { return Verdict{kind, line, run.seconds}; };
  if (run.timed_out) return verdict("time limit", "time limit: over " + seconds_text(options.time_limit));
  if (run.over_memory)
    return verdict("memory limit", "memory limit: over " + mib_text(options.memory_limit * 1024) + usage_note);
  const bool output_signal = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGXFSZ;
  if (output_signal || file_size(out.fd) > limits.output_bytes || file_size(err.fd) > limits.output_bytes)
    return verdict("output limit", "output limit: over " + mib_text(options.output_limit * 1024) + usage_note);
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
    return verdict("run-time error", run_error_verdict(program, run, out.fd, err.fd, setting.peak_kib) + usage_note);
  if (!options.validator.empty()) {
    Verdict validated = validate(one, out.fd, setting, usage_note);
    validated.seconds = run.seconds;
    return validated;
  }
  const judge::Comparison comparison = options.tokens ? judge::compare_tokens(out.fd, answer.fd, options.rules)
                                                      : judge::compare_exact(out.fd, answer.fd);
  if (!comparison.same) return verdict("wrong answer", "wrong answer at " + comparison.said + usage_note);
  return verdict("OK", "OK" + usage_note);
}

// ---- The supervisors, and what they tell the judge ----

// A supervisor's report: kind, line, seconds and its own peak, one a line.
struct Report {
  Verdict verdict;
  long peak_kib = 0;
};

// The peak resident memory of this process since it started its program
// (VmHWM): unlike the kernel's usage figure, it leaves out the memory of
// whatever forked it, which that figure takes over at exec.
long own_peak_kib() {
  const long peak = judge::image_peak_kib();
  if (peak > 0) return peak;
  rusage resources{};
  getrusage(RUSAGE_SELF, &resources);
  return resources.ru_maxrss;
}

[[noreturn]] void supervise(const judge::Case& one, const std::string& program, const Options& options, int processor,
                            int report_fd) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
  long symbolizer_peak = 0;
  Verdict verdict;
  if (!judge::become_reaper()) {
    verdict = {"judge error", "judge error: the system refuses to make the case's supervisor a reaper"};
  } else {
    try {
      verdict = judge_case(one, program, {options, processor, &symbolizer_peak});
    } catch (const std::exception& error) {
      verdict = {"judge error", "judge error: " + shown(error.what())};
    }
  }
  judge::end_descendants();
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%.6f\n%ld\n", verdict.seconds, std::max(own_peak_kib(), symbolizer_peak));
  const std::string text = verdict.kind + "\n" + verdict.line.substr(0, 8000) + "\n" + numbers;
  const ssize_t wrote = write(report_fd, text.data(), text.size());
  _exit(wrote == static_cast<ssize_t>(text.size()) ? 0 : 1);
}

std::optional<Report> parse_report(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    fields.push_back(text.substr(from, end - from));
  if (fields.size() != 4) return std::nullopt;
  return Report{{fields[0], fields[1], std::atof(fields[2].c_str())}, std::atol(fields[3].c_str())};
}

std::string read_all(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

volatile sig_atomic_t interrupted = 0;

void note_interrupt(int signal) { interrupted = signal; }

struct Supervisor {
  std::size_t case_index;
  int slot;
  int report_fd;
};

// ---- The JUnit report ----

std::string xml_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool failure_kind(const std::string& kind) {
  return kind == "wrong answer" || kind == "run-time error" || kind == "time limit" || kind == "memory limit" ||
         kind == "output limit";
}

void write_junit(const Options& options, const std::vector<judge::Case>& cases, const std::vector<Report>& reports,
                 long peak_kib) {
  std::size_t failures = 0, errors = 0;
  double seconds = 0;
  for (const Report& report : reports) {
    if (report.verdict.kind == "OK") {
    } else if (failure_kind(report.verdict.kind)) {
      ++failures;
    } else {
      ++errors;
    }
    seconds += report.verdict.seconds;
  }
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", seconds);
  const std::string counts = "tests=\"" + std::to_string(reports.size()) + "\" failures=\"" + std::to_string(failures) +
                             "\" errors=\"" + std::to_string(errors) + "\"";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites " + counts + ">\n";
  xml += "  <testsuite name=\"conrt-judge\" " + counts + " time=\"" + time + "\">\n";
  xml += "    <properties>\n      <property name=\"program\" value=\"" + xml_text(shown(options.program)) + "\"/>\n";
  xml += "      <property name=\"judge-peak-kib\" value=\"" + std::to_string(peak_kib) + "\"/>\n    </properties>\n";
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const Verdict& verdict = reports[i].verdict;
    std::snprintf(time, sizeof time, "%.3f", verdict.seconds);
    xml +=
        "    <testcase classname=\"conrt-judge\" name=\"" + xml_text(shown(cases[i].name)) + "\" time=\"" + time + "\"";
    if (verdict.kind == "OK") {
      xml += "/>\n";
      continue;
    }
    const char* element = failure_kind(verdict.kind) ? "failure" : "error";
    xml += ">\n      <" + std::string(element) + " type=\"" + xml_text(verdict.kind) + "\" message=\"" +
           xml_text(verdict.line) + "\"/>\n    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  std::ofstream file(options.junit, std::ios::binary | std::ios::trunc);
  file << xml;
  if (!file.flush()) give_up("cannot write " + shown(options.junit));
}

// ---- The judge ----

std::string program_for(const Options& options, const judge::Case& one) {
  return options.by_name ? (fs::path(options.program) / one.input.stem()).string() : options.program;
}

// Ends every supervisor and whatever is left below the judge, and exits.
[[noreturn]] void end_interrupted(const std::map<pid_t, Supervisor>& running) {
  for (const auto& [pid, supervisor] : running) kill(pid, SIGKILL);
  judge::end_descendants();
  std::cerr << "conrt-judge: interrupted\n";
  std::exit(130);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  std::string problem;
  const std::vector<judge::Case> cases = judge::find_cases(options.cases, &problem);
  if (!problem.empty()) give_up(problem);
  if (cases.empty()) give_up("no case (<name>.in) found");
  if (!options.junit.empty() && !std::ofstream(options.junit, std::ios::binary | std::ios::app))
    give_up("cannot write " + shown(options.junit));
  // Processes orphaned below a supervisor that was itself killed come here.
  judge::become_reaper();
  signal(SIGPIPE, SIG_IGN);
  struct sigaction on_interrupt {};
  on_interrupt.sa_handler = note_interrupt;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &on_interrupt, nullptr);

  const std::vector<int> cpus = processors();
  const int slots = std::max(1, options.jobs);
  std::vector<bool> slot_busy(static_cast<std::size_t>(slots), false);
  std::vector<std::optional<Report>> reports(cases.size());
  std::map<pid_t, Supervisor> running;
  std::size_t next = 0, printed = 0;
  long peak_kib = 0;
  std::map<std::string, int> counts;
  while (printed < cases.size()) {
    if (interrupted) end_interrupted(running);
    while (running.size() < static_cast<std::size_t>(slots) && next < cases.size()) {
      const int slot = static_cast<int>(std::find(slot_busy.begin(), slot_busy.end(), false) - slot_busy.begin());
      const int processor = options.jobs > 0 ? cpus[static_cast<std::size_t>(slot)] : -1;
      int channel[2];
      if (pipe2(channel, O_CLOEXEC) != 0) give_up("cannot make a pipe");
      std::cout.flush();
      const pid_t pid = fork();
      if (pid < 0) give_up("cannot start a case's supervisor");
      if (pid == 0) {
        close(channel[0]);
        supervise(cases[next], program_for(options, cases[next]), options, processor, channel[1]);
      }
      close(channel[1]);
      slot_busy[static_cast<std::size_t>(slot)] = true;
      running[pid] = {next++, slot, channel[0]};
    }
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0 && errno == ECHILD) give_up("lost the cases' supervisors");
    if (done < 0) continue;  // interrupted
    const auto found = running.find(done);
    if (found == running.end()) continue;  // an orphan, reaped
    const Supervisor supervisor = found->second;
    running.erase(found);
    slot_busy[static_cast<std::size_t>(supervisor.slot)] = false;
    std::optional<Report> report = parse_report(read_all(supervisor.report_fd));
    close(supervisor.report_fd);
    if (!report) {
      report = Report{{"judge error", "judge error: the case's supervisor ended " +
                                          (WIFSIGNALED(status) ? signal_text(WTERMSIG(status))
                                                               : "with status " + std::to_string(WEXITSTATUS(status))) +
                                          " before its verdict"},
                      0};
      std::vector<pid_t> spared;
      for (const auto& [pid, ignored] : running) spared.push_back(pid);
      judge::end_descendants(spared);
    }
    reports[supervisor.case_index] = report;
    peak_kib = std::max(peak_kib, report->peak_kib);
    for (; printed < cases.size() && reports[printed]; ++printed) {
      std::cout << shown(cases[printed].name) << ": " << reports[printed]->verdict.line << '\n' << std::flush;
      ++counts[reports[printed]->verdict.kind];
    }
  }
  judge::end_descendants();

  const std::vector<std::string> order = {"OK",           "wrong answer",    "run-time error", "time limit",
                                          "memory limit", "output limit",    "no answer",      "no input",
                                          "no program",   "validator error", "judge error"};
  std::string summary = std::to_string(cases.size()) + (cases.size() == 1 ? " case:" : " cases:");
  const char* separator = " ";
  for (const std::string& kind : order) {
    if (counts[kind] == 0) continue;
    summary += separator + std::to_string(counts[kind]) + " " + kind;
    separator = ", ";
  }
  std::cout << summary << '\n' << std::flush;
  if (!options.junit.empty()) {
    std::vector<Report> all;
    for (const auto& report : reports) all.push_back(*report);
    write_junit(options, cases, all, std::max(peak_kib, own_peak_kib()));
  }
  return counts["OK"] == static_cast<int>(cases.size()) ? 0 : 1;
}
