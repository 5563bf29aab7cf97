// SPDX-License-Identifier: 0BSD
// run(): one program run on exact input bytes, with the standard streams,
// limits and failing calls the options ask for; and where the programs and
// fixtures under test are found.
#include "run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "io_failure.hpp"
#include "manifest.hpp"
#include "process.hpp"
#include "seeds.hpp"
#include "target.hpp"

namespace harness {
namespace {

using process::Clock;
using process::fail;

// Where the bundles run from: the target build's, else the folder the
// environment variable `variable` names.
std::string bundle_dir(std::string_view sub, const char* variable) {
  const std::string target_dir = target_bundle_dir(sub);
  return target_dir.empty() ? std::string(std::getenv(variable)) : target_dir;
}

}  // namespace

std::string program(std::string_view name) {
  // The build's own file for each program it lists; the tools beside them.
  if (bundled()) return bundle_dir("bin", "SUITE_PROGRAM_DIR") + "/" + std::string(name) + target().executable_suffix;
  const std::string built = built_path(target_table("programs.tsv", SUITE_MANIFEST), name);
  return built.empty() ? std::string(SUITE_BIN_DIR) + "/" + std::string(name) : built;
}

bool bundled() {
  const char* dir = std::getenv("SUITE_PROGRAM_DIR");
  return dir != nullptr && *dir != 0;
}

std::string fixture(std::string_view name) {
  // The bundled fixtures lie beside the bundled programs (<bundle>/bin and
  // <bundle>/fixtures/bin) when SUITE_FIXTURE_DIR does not say otherwise:
  // the test properties cannot carry two environment entries.
  const std::string target_dir = target_bundle_dir("fixtures/bin");
  const char* dir = std::getenv("SUITE_FIXTURE_DIR");
  const std::string suffix = target().executable_suffix;
  if (bundled() && !target_dir.empty()) return target_dir + "/" + std::string(name) + suffix;
  if (bundled() && dir != nullptr && *dir != 0) return std::string(dir) + "/" + std::string(name) + suffix;
  if (bundled())
    return std::string(std::getenv("SUITE_PROGRAM_DIR")) + "/../fixtures/bin/" + std::string(name) + suffix;
  const std::string built = built_path(target_table("fixtures.tsv", SUITE_FIXTURES), name);
  return built.empty() ? std::string(SUITE_FIXTURE_DIR) + "/" + std::string(name) : built;
}

namespace {

// The program's standard input: `child` is its descriptor 0 (not open for
// Source::closed), `feed` our writing end of a pipe.
struct Input {
  Fd child, feed;
};

Input open_input(Source source, std::string_view bytes) {
  Input in;
  switch (source) {
    case Source::bytes: in.child = process::memory_file(bytes); break;
    case Source::pipe:
    case Source::open_pipe:
    case Source::nonblocking_pipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe");
      in.child.reset(p[0]);
      in.feed.reset(p[1]);
      fcntl(p[1], F_SETFL, O_NONBLOCK);
      if (source == Source::nonblocking_pipe) fcntl(p[0], F_SETFL, O_NONBLOCK);
      break;
    }
    case Source::closed: break;
    case Source::directory: in.child.reset(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); break;
  }
  return in;
}

// The program's standard output: `child` is its descriptor 1, `drain` our
// reading end of a pipe or terminal, `file` the memory file it writes when
// the sink is a file (then `child` is not open and the file is its descriptor).
struct Output {
  Fd child, drain, file;
  int descriptor() const { return file.open() ? file.get() : child.get(); }
};

Output open_output(Sink sink) {
  Output out;
  switch (sink) {
    case Sink::file: out.file = process::memory_file(""); break;
    case Sink::pipe:
    case Sink::nonblocking_pipe:
    case Sink::closed_pipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe");
      out.child.reset(p[1]);
      if (sink == Sink::nonblocking_pipe) fcntl(p[1], F_SETFL, O_NONBLOCK);
      if (sink == Sink::closed_pipe) {
        close(p[0]);
      } else {
        out.drain.reset(p[0]);
      }
      break;
    }
    case Sink::terminal: process::open_raw_terminal(&out.drain, &out.child); break;
    case Sink::full: out.child.reset(open("/dev/full", O_WRONLY | O_CLOEXEC)); break;
  }
  if (out.drain.open()) fcntl(out.drain.get(), F_SETFL, O_NONBLOCK);
  return out;
}

// Feeds the input, drains the output and answers the intercepted calls until
// the program ends or the timeout runs out; returns its wait status.
int supervise(int pid, std::string_view input, const Options& options, Input* in, Output* out,
              io_failure::Injector* injector, Result* result) {
  // Source::pipe closes the pipe after the last byte; Source::open_pipe keeps
  // it open until the program ends, so it never sees the end of its input.
  const bool close_when_fed = options.source != Source::open_pipe;
  std::size_t fed = 0;
  if (in->feed.open() && input.empty() && close_when_fed) in->feed.reset();
  bool feeding = in->feed.open() && !input.empty();
  // A non-blocking pipe is fed late, so that the program's first read finds
  // it empty and is told to try again.
  const auto feed_from = Clock::now() + std::chrono::milliseconds(options.source == Source::nonblocking_pipe ? 50 : 0);
  // A non-blocking output pipe is read late and then slowly, a part per
  // pause, so that it fills and the program's writes are told to try again.
  const bool slow_drain = options.sink == Sink::nonblocking_pipe;
  const auto drain_from = Clock::now() + std::chrono::milliseconds(slow_drain ? 50 : 0);
  constexpr std::size_t slow_part = 16384;

  const auto deadline = Clock::now() + options.timeout;
  int raw = 0;
  bool exited = false;
  while (!exited) {
    pollfd fds[3];
    int count = 0;
    if (injector) fds[count++] = {injector->fd(), POLLIN, 0};
    const bool drain_now = out->drain.open() && Clock::now() >= drain_from;
    if (drain_now && !slow_drain) fds[count++] = {out->drain.get(), POLLIN, 0};
    const bool feed_now = feeding && Clock::now() >= feed_from;
    if (feed_now) fds[count++] = {in->feed.get(), POLLOUT, 0};
    poll(fds, static_cast<nfds_t>(count), slow_drain ? 1 : 2);
    if (injector && (fds[0].revents & POLLIN)) injector->answer(result);
    if (drain_now && !process::drain(out->drain.get(), &result->out, slow_drain ? slow_part : 65536))
      out->drain.reset();
    if (feed_now) {
      ssize_t n = ::write(in->feed.get(), input.data() + fed, input.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      const bool broken = n < 0 && errno != EAGAIN;
      if (broken || fed == input.size()) {
        feeding = false;
        if (broken || close_when_fed) in->feed.reset();
      }
    }
    exited = waitpid(pid, &raw, WNOHANG) == pid;
    if (!exited && Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      result->timed_out = true;
      exited = true;
    }
  }
  return raw;
}

}  // namespace

int unreadable_input_number(Source source) {
  if (windows()) return 22;
  return source == Source::directory ? 21 : 9;
}

namespace {

bool by_hook(const Options& options) {
  return options.fail_call > 0 &&
         (options.injection == Injection::hook || (options.injection == Injection::automatic && windows()));
}

// The test build of the program at `path`: <dir>/hooked/<name>.
std::string hooked_build(const std::string& path) {
  const std::filesystem::path file(path);
  return (file.parent_path() / "hooked" / file.filename()).string();
}

// The file the test build writes its count of calls into, "<calls> <r|w|->"
// (the kind of the failed call), removed when the run is over.
struct CallReport {
  std::string path;
  CallReport() {
    std::string name = (std::filesystem::temp_directory_path() / "suite-calls-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) fail("mkstemp");
    ::close(fd);
    path = name;
  }
  CallReport(const CallReport&) = delete;
  CallReport& operator=(const CallReport&) = delete;
  ~CallReport() { std::remove(path.c_str()); }

  void read_into(Result* result) const {
    long calls = 0;
    char kind = '-';
    if (std::FILE* file = std::fopen(path.c_str(), "r")) {
      if (std::fscanf(file, "%ld %c", &calls, &kind) != 2) calls = 0, kind = '-';
      std::fclose(file);
    }
    result->io_calls = static_cast<int>(calls);
    result->failed_write = kind == 'w';
  }
};

Result run_once(const std::string& given_path, std::string_view input, const Options& options) {
  Result result;
  std::optional<CallReport> report;
  std::vector<std::string> extra_env = options.env;
  if (by_hook(options)) {
    report.emplace();
    extra_env.push_back("SUITE_FAIL_CALL=" + std::to_string(options.fail_call));
    extra_env.push_back("SUITE_FAIL_ERRNO=" + std::to_string(options.fail_errno));
    extra_env.push_back("SUITE_CALL_REPORT=" + report->path);
  }
  const std::string path = started_file(given_path, options);
  const bool by_seccomp = options.fail_call > 0 && !report;
  std::vector<std::string> store;
  auto env = process::environment(extra_env, &store);

  Input in = open_input(options.source, input);
  Output out = open_output(options.sink);
  Fd err = process::memory_file("");

  // The child hands its seccomp listener over this socket pair.
  Fd notify_ours, notify_child;
  if (by_seccomp) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) < 0) fail("socketpair");
    notify_ours.reset(pair[0]);
    notify_child.reset(pair[1]);
  }

  const int pid =
      process::start({path, in.child.get(), out.descriptor(), err.get(), env.data(), notify_child.get(), &options});

  std::optional<io_failure::Injector> injector;
  if (by_seccomp) {
    notify_child.reset();
    Fd listener = io_failure::receive_listener(notify_ours.get());
    notify_ours.reset();
    if (!listener.open()) fail("no seccomp listener");
    injector.emplace(std::move(listener), options);
  }

  // The child holds its own copies now.
  in.child.reset();
  out.child.reset();

  const int raw = supervise(pid, input, options, &in, &out, injector ? &*injector : nullptr, &result);
  in.feed.reset();
  injector.reset();
  if (out.drain.open()) {
    while (process::drain(out.drain.get(), &result.out)) {
    }
    out.drain.reset();
  }
  process::decode_status(raw, &result);
  if (report) report->read_into(&result);
  if (out.file.open()) result.out = process::slurp(out.file.get());
  result.err = process::slurp(err.get());
  // The platform's line ends: the same expected bytes serve every platform.
  if (text_mode_output(path)) {
    bool out_exact = true, err_exact = true;
    result.out = written_bytes(result.out, &out_exact);
    result.err = written_bytes(result.err, &err_exact);
    result.platform_line_ends = out_exact && err_exact;
  }
  return result;
}

// Wine now and then fails to start a program under a heavily loaded machine
// (about one run in several thousand here): it ends with status 1 or 127
// and writes nothing. No program of the suite ends so (a plain program names
// its failure on standard error, a checked one writes its message on
// standard output), so such a run is started again.
bool emulator_failed_to_start(const Result& result) {
  return windows() && (result.status == 1 || result.status == 127) && result.signal == 0 && !result.timed_out &&
         result.out.empty() && result.err.empty();
}

}  // namespace

std::string started_file(const std::string& path, const Options& options) {
  return by_hook(options) ? hooked_build(path) : path;
}

const char* failing_calls_unavailable(const std::string& path, const Options& options) {
  if (!by_hook(options) || std::filesystem::exists(hooked_build(path))) return nullptr;
  return failing_calls_beneath_the_hook;
}

Result run(const std::string& path, std::string_view input, const Options& options) {
  seeds::keep(path, input);
  Result result = run_once(path, input, options);
  for (int again = 0; again < 2 && emulator_failed_to_start(result); ++again) result = run_once(path, input, options);
  return result;
}

}  // namespace harness
