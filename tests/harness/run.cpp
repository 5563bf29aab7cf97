#include "run.hpp"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stddef.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "manifest.hpp"

extern char** environ;

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

int memory_file(std::string_view bytes) {
  int fd = memfd_create("harness", MFD_CLOEXEC);
  if (fd < 0) fail("memfd_create");
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) fail("write");
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string slurp(int fd) {
  std::string all;
  lseek(fd, 0, SEEK_SET);
  char chunk[65536];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<std::size_t>(n));
  return all;
}

// Appends whatever `fd` has now; returns false once it is at its end.
bool drain(int fd, std::string* into) {
  char chunk[65536];
  ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n > 0) {
    into->append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void open_raw_terminal(int* master, int* slave, bool typed_lines = false) {
  if (openpty(master, slave, nullptr, nullptr, nullptr) < 0) fail("openpty");
  termios mode{};
  tcgetattr(*slave, &mode);
  cfmakeraw(&mode);
  if (typed_lines) {  // input line by line with Ctrl-D as the end of file; output still raw
    mode.c_lflag |= ICANON;
    mode.c_cc[VEOF] = 4;
  }
  tcsetattr(*slave, TCSANOW, &mode);
  fcntl(*master, F_SETFD, FD_CLOEXEC);
}

std::vector<char*> environment(const std::vector<std::string>& extra, std::vector<std::string>* store) {
  for (char** e = environ; *e; ++e) store->emplace_back(*e);
  for (const auto& e : extra) store->push_back(e);
  std::vector<char*> list;
  for (auto& e : *store) list.push_back(e.data());
  list.push_back(nullptr);
  return list;
}

// ---- Failing the Nth read or write ----
// The child installs a seccomp filter that hands every read and write system
// call on descriptors 0 and 1 to us; we let each go on, except the Nth, which
// fails with the chosen error. This sits below every library, so stdio,
// iostreams and the runtime's raw calls are all counted alike.

int install_io_listener() {
  constexpr std::uint32_t fd_offset = offsetof(seccomp_data, args[0]);
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_read, 5, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 4, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_readv, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_writev, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pread64, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pwrite64, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, fd_offset),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 1, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// A one-byte message with room for one descriptor.
struct DescriptorMessage {
  char byte = 0;
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  DescriptorMessage() {
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  DescriptorMessage(const DescriptorMessage&) = delete;
  DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

void send_descriptor(int socket, int fd) {
  DescriptorMessage sent;
  msghdr& message = sent.message;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
  sendmsg(socket, &message, 0);
}

int receive_descriptor(int socket) {
  DescriptorMessage received;
  msghdr& message = received.message;
  if (recvmsg(socket, &message, 0) <= 0) return -1;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return -1;
  int fd = -1;
  std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
  return fd;
}

// Answers one intercepted call: the `fail_call`th fails, the others go on.
void answer_io_call(int listener, const Options& options, Result* result) {
  seccomp_notif request{};
  if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) return;
  seccomp_notif_resp response{};
  response.id = request.id;
  if (++result->io_calls == options.fail_call) {
    response.error = -options.fail_errno;
    result->failed_write = request.data.nr == SYS_write || request.data.nr == SYS_writev || request.data.nr == SYS_pwrite64;
  } else {
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  }
  ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
}

// In the child: the resource limits the options ask for, the program's alone.
void set_limits(const Options& options) {
  auto limit = [](int resource, long long bytes) {
    if (bytes <= 0) return;
    const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(resource, &value) != 0) _exit(126);
  };
  limit(RLIMIT_AS, options.address_space);
  limit(RLIMIT_FSIZE, options.file_size);
}

// In the child: puts `fd` at `target` (or closes `target` for -1) and execs.
[[noreturn]] void exec_child(const std::string& path, int in, int out, int err, char** env, int notify = -1,
                             const Options* limits = nullptr) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (in < 0) {
    close(0);
  } else if (in != 0) {
    dup2(in, 0);
  }
  dup2(out, 1);
  dup2(err, 2);
  if (notify >= 0) send_descriptor(notify, install_io_listener());
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  if (limits != nullptr) set_limits(*limits);
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  if (limits != nullptr)
    for (const auto& arg : limits->args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execve(path.c_str(), argv.data(), env);
  _exit(127);
}

void decode_status(int raw, Result* result) {
  if (WIFEXITED(raw)) {
    result->status = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    result->signal = WTERMSIG(raw);
  }
}

}  // namespace

std::string program(std::string_view name) {
  // The build's own file for each program it lists; the tools beside them.
  if (bundled()) return std::string(std::getenv("SUITE_PROGRAM_DIR")) + "/" + std::string(name);
  const std::string built = built_path(SUITE_MANIFEST, name);
  return built.empty() ? std::string(SUITE_BIN_DIR) + "/" + std::string(name) : built;
}

bool bundled() {
  const char* dir = std::getenv("SUITE_PROGRAM_DIR");
  return dir != nullptr && *dir != 0;
}

std::string fixture(std::string_view name) {
  const char* dir = std::getenv("SUITE_FIXTURE_DIR");
  if (bundled() && dir != nullptr) return std::string(dir) + "/" + std::string(name);
  const std::string built = built_path(SUITE_FIXTURES, name);
  return built.empty() ? std::string(SUITE_FIXTURE_DIR) + "/" + std::string(name) : built;
}

namespace {

// With SUITE_SEED_DIR set, every input a test feeds a program is kept as
// <dir>/<program>/<hash>: the seeds of the fuzzers.
void keep_as_seed(const std::string& path, std::string_view input) {
  const char* dir = std::getenv("SUITE_SEED_DIR");
  if (dir == nullptr || *dir == 0) return;
  std::uint64_t hash = 14695981039346656037u;
  for (unsigned char c : input) hash = (hash ^ c) * 1099511628211u;
  const std::string folder = std::string(dir) + "/" + path.substr(path.rfind('/') + 1);
  mkdir(dir, 0755);
  mkdir(folder.c_str(), 0755);
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(hash));
  if (FILE* file = std::fopen((folder + name).c_str(), "wb")) {
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
  }
}

}  // namespace

Result run(const std::string& path, std::string_view input, const Options& options) {
  keep_as_seed(path, input);
  Result result;
  std::vector<std::string> store;
  auto env = environment(options.env, &store);

  int in = -1, feed = -1;  // child's descriptor 0, and our writing end for Source::pipe
  switch (options.source) {
    case Source::bytes: in = memory_file(input); break;
    case Source::pipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe");
      in = p[0];
      feed = p[1];
      fcntl(feed, F_SETFL, O_NONBLOCK);
      break;
    }
    case Source::closed: break;
    case Source::directory: in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC); break;
  }

  int out = -1, drain_fd = -1, out_file = -1;
  switch (options.sink) {
    case Sink::file: out = out_file = memory_file(""); break;
    case Sink::pipe:
    case Sink::closed_pipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe");
      out = p[1];
      if (options.sink == Sink::pipe) {
        drain_fd = p[0];
      } else {
        close(p[0]);
      }
      break;
    }
    case Sink::terminal: open_raw_terminal(&drain_fd, &out); break;
    case Sink::full: out = open("/dev/full", O_WRONLY | O_CLOEXEC); break;
  }
  if (drain_fd >= 0) fcntl(drain_fd, F_SETFL, O_NONBLOCK);
  int err = memory_file("");

  int notify[2] = {-1, -1};
  if (options.fail_call > 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, notify) < 0) fail("socketpair");

  pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) exec_child(path, in, out, err, env.data(), notify[1], &options);

  int listener = -1;
  if (options.fail_call > 0) {
    close(notify[1]);
    listener = receive_descriptor(notify[0]);
    close(notify[0]);
    if (listener < 0) fail("no seccomp listener");
  }

  if (in >= 0) close(in);
  if (out != out_file) close(out);

  std::size_t fed = 0;
  if (feed >= 0 && input.empty()) {
    close(feed);
    feed = -1;
  }
  const auto deadline = Clock::now() + options.timeout;
  int raw = 0;
  bool exited = false;
  while (!exited) {
    pollfd fds[3];
    int count = 0;
    if (listener >= 0) fds[count++] = {listener, POLLIN, 0};
    if (drain_fd >= 0) fds[count++] = {drain_fd, POLLIN, 0};
    if (feed >= 0) fds[count++] = {feed, POLLOUT, 0};
    poll(fds, static_cast<nfds_t>(count), 2);
    if (listener >= 0 && (fds[0].revents & POLLIN)) answer_io_call(listener, options, &result);
    if (drain_fd >= 0 && !drain(drain_fd, &result.out)) {
      close(drain_fd);
      drain_fd = -1;
    }
    if (feed >= 0) {
      ssize_t n = ::write(feed, input.data() + fed, input.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN) || fed == input.size()) {
        close(feed);
        feed = -1;
      }
    }
    exited = waitpid(pid, &raw, WNOHANG) == pid;
    if (!exited && Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      result.timed_out = true;
      exited = true;
    }
  }
  if (feed >= 0) close(feed);
  if (listener >= 0) close(listener);
  if (drain_fd >= 0) {
    while (drain(drain_fd, &result.out)) {
    }
    close(drain_fd);
  }
  decode_status(raw, &result);
  if (out_file >= 0) {
    result.out = slurp(out_file);
    close(out_file);
  }
  result.err = slurp(err);
  close(err);
  return result;
}

namespace {

bool is_hex8(std::string_view s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

std::string parse_stop(std::string_view out, std::string* own, Stop* stop) {
  const std::string_view head = "Runtime error ";
  std::size_t at = out.rfind(head);
  if (at == std::string_view::npos) return "no \"Runtime error \" in the output";
  *own = std::string(out.substr(0, at));
  std::string_view rest = out.substr(at + head.size());

  // First line: the number, " at $", the place.
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || (digits > 1 && rest[0] == '0')) return "bad error number";
  stop->number = std::stoi(std::string(rest.substr(0, digits)));
  rest.remove_prefix(digits);
  if (rest.substr(0, 5) != " at $") return "missing \" at $\"";
  rest.remove_prefix(5);
  stop->place = std::string(rest.substr(0, 8));
  if (!is_hex8(stop->place)) return "error place is not 8 uppercase hex digits";
  rest.remove_prefix(8);
  if (rest.substr(0, 2) != "\r\n") return "first line does not end with CR LF";
  rest.remove_prefix(2);

  // Then "  $" lines: the place again, then the back-trace.
  std::vector<std::string> lines;
  while (rest.substr(0, 3) == "  $") {
    std::string_view digits8 = rest.substr(3, 8);
    if (!is_hex8(digits8)) return "address line without 8 uppercase hex digits";
    if (rest.substr(11, 2) != "\r\n") return "address line does not end with CR LF";
    lines.emplace_back(digits8);
    rest.remove_prefix(13);
  }
  if (lines.empty() || lines.front() != stop->place) return "second line does not repeat the error place";
  stop->trace.assign(lines.begin() + 1, lines.end());
  if (stop->trace.empty()) return "no back-trace line";
  if (rest != "\r\n") return "message does not end with one empty CR LF line";
  return "";
}

Terminal::Terminal(const std::string& path, TerminalInput input) {
  int slave = -1;
  const bool typed = input == TerminalInput::typed;
  open_raw_terminal(&master_, &slave, typed);
  int p[2] = {-1, -1};
  if (typed) {
    input_ = fcntl(master_, F_DUPFD_CLOEXEC, 0);  // typing is writing to the terminal
  } else {
    if (pipe2(p, O_CLOEXEC) < 0) fail("pipe");
    input_ = p[1];
  }
  int err = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::vector<std::string> store;
  auto env = environment({}, &store);
  pid_ = fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) exec_child(path, typed ? slave : p[0], slave, err, env.data());
  if (p[0] >= 0) close(p[0]);
  close(slave);
  close(err);
}

Terminal::~Terminal() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (input_ >= 0) close(input_);
}

void Terminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0) fail("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Terminal::close_input() {
  close(input_);
  input_ = -1;
}

std::string Terminal::read(std::size_t want, std::chrono::milliseconds wait) {
  std::string got;
  const auto deadline = Clock::now() + wait;
  while (got.size() < want) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    ssize_t n = ::read(master_, chunk, sizeof chunk);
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
  fcntl(master_, F_SETFL, O_NONBLOCK);
  while (drain(master_, rest)) {
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace harness
