// conrt-symbolize: names the source lines of a checked program's run-time
// error message.
//
//   conrt-symbolize <program> [message-file]
//
// Reads the message (from the file, or standard input) that the program wrote
// when it stopped, possibly after the program's own output, and prints it
// again with each address line followed by its function and file:line. The
// error place and the return addresses all point just after a call, so each
// is looked up one byte back, which names the line of the call itself. The
// last back-trace line is main's return into the C library's start-up code.
//
// The lines are found by binutils' addr2line, started with an argument vector
// (no shell): the one the build was configured with (SUITE_ADDR2LINE), or the
// one CONRT_ADDR2LINE names, such as aarch64-linux-gnu-addr2line for a program
// built for another processor. Only numbers parsed from the message reach that vector, each
// validated as 8 hexadecimal digits, so a pasted message cannot change what
// is run.
//
// Exit status: 0 when every line was named; 1 on a usage error, a program
// that cannot be read or has no debug information, a malformed message, or
// when addr2line cannot be run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "elf_sections.hpp"
#include "message.hpp"

extern char** environ;

namespace {

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "conrt-symbolize: " << why << '\n';
  std::exit(1);
}

std::string read_all(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

std::string hex_argument(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", address);
  return text;
}

// Runs addr2line on `addresses` and returns what it printed on standard
// output; nullopt when it could not be started or failed.
std::optional<std::string> run_addr2line(const std::string& program, const std::vector<std::uint32_t>& addresses) {
  const char* chosen = std::getenv("CONRT_ADDR2LINE");
  const std::string addr2line = chosen != nullptr && *chosen != 0 ? chosen : SUITE_ADDR2LINE;
  std::vector<std::string> args = {addr2line, "-a", "-f", "-C", "-i", "-e", program};
  for (std::uint32_t address : addresses) args.push_back(hex_argument(address));
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, addr2line.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  if (failed != 0) {
    close(channel[0]);
    return std::nullopt;
  }
  std::string out;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(channel[0], chunk, sizeof chunk);
    if (got > 0) {
      out.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) give_up("usage: conrt-symbolize <program> [message-file]");
  const std::string program = argv[1];

  std::ifstream binary(program, std::ios::binary);
  if (!binary) give_up("cannot read " + program);
  const auto sections = symbolize::read_elf_sections(read_all(binary));
  if (!sections) give_up(program + " is not an ELF program");
  if (!symbolize::has_debug_info(*sections))
    give_up(program + " has no debug information: only a build with -g (RelWithDebInfo or Debug) can be symbolized");

  std::string text;
  if (argc == 3) {
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) give_up(std::string("cannot read ") + argv[2]);
    text = read_all(file);
  } else {
    text = read_all(std::cin);
  }

  symbolize::Message message;
  const std::string problem = symbolize::parse_message(text, &message);
  if (!problem.empty()) give_up("not a run-time error message: " + problem);

  const auto answer = run_addr2line(program, symbolize::lookups(message));
  if (!answer) give_up("cannot run addr2line (it comes with binutils)");
  std::cout << symbolize::annotate(message, symbolize::parse_places(*answer));
  return 0;
}
