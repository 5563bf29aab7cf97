// SPDX-License-Identifier: 0BSD
// conrt-symbolize: names the source lines of a checked program's run-time
// error message.
//
//   conrt-symbolize [--help | --version] <program> [message-file]
//
// Reads the message (from the file, or standard input) that the program wrote
// when it stopped, possibly after the program's own output, and prints it
// again with each address line followed by its function and file:line
// (symbolizer.hpp has the steps and what is refused). A program named
// without a slash is the file of that name in the current folder, else the
// first one on PATH, as a shell would run it.
//
// Exit status: 0 when every line was named; 1 on a usage error, a program
// that cannot be read (a directory, a FIFO, a device, a file over 1 GiB) or
// has no debug information, one whose own code has no line information, a
// message file that cannot be read, a malformed message or none in the
// output, a message that does not belong to the program, or when addr2line
// cannot be run or fails; always with one line on standard error and nothing
// on standard output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "message_window.hpp"
#include "regular_file.hpp"
#include "symbolizer.hpp"
namespace {

constexpr std::string_view usage = "usage: conrt-symbolize [--help | --version] <program> [message-file]";

constexpr std::string_view help =
    "Reads a checked program's output (standard input, or message-file), finds its\n"
    "run-time error message and prints it again with each address followed by its\n"
    "function and source line, named by addr2line from the program's debug\n"
    "information or its separate debug file.\n"
    "\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "A program named without a slash is looked up in the current folder, then on\n"
    "PATH. Exit status 1, with one line on standard error, when a file cannot be\n"
    "read (a directory, a FIFO, a device, a program over 1 GiB), the program has no\n"
    "debug information or its own code no lines, the message is missing, malformed\n"
    "or not from this build of the program, or addr2line cannot run or fails. See\n"
    "conrt-symbolize(1).\n";

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "conrt-symbolize: " << why << '\n';
  std::exit(1);
}

// The most output looked through for the message: past it, the output is
// not a checked program's (/dev/zero, say).
constexpr std::uint64_t most_output = std::uint64_t{1} << 30;

// Reads the output on `fd` (named `name`) as far as the message reaches.
std::string read_message(int fd, const std::string& name) {
  symbolize::MessageWindow window;
  char chunk[1 << 16];
  while (!window.full()) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) give_up("cannot read " + name + ": " + std::strerror(errno));
    if (got == 0) break;
    window.add(std::string_view(chunk, static_cast<std::size_t>(got)));
    if (window.text().empty() && window.seen() > most_output)
      give_up("not a run-time error message: none in the first " + symbolize::size_text(most_output) + " of " + name);
  }
  return window.text();
}

// The message file's output. A FIFO is opened without waiting for a writer
// (with none it is empty), then read as standard input is.
std::string read_message_file(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) give_up("cannot read " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) give_up("cannot read " + path + ": it is a directory");
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string text = read_message(fd, path);
  close(fd);
  return text;
}

// The program's file: a name with a slash as it stands; one without, the
// file in the current folder, else the first executable file of that name
// in a folder of PATH.
std::string program_file(const std::string& name) {
  if (name.find('/') != std::string::npos || symbolize::exists(name)) return name;
  const char* const path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (true) {
    const std::size_t end = folders.find(':');
    const std::string folder(folders.substr(0, end));
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (end == std::string_view::npos) break;
    folders.remove_prefix(end + 1);
  }
  return name;
}

// The operands after the options; --help and --version answer at once.
std::vector<std::string> operands(int argc, char** argv) {
  std::vector<std::string> found;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && arg == "--help") {
      std::cout << usage << "\n\n" << help;
      std::exit(0);
    } else if (!options_end && arg == "--version") {
      std::cout << "conrt-symbolize " << SUITE_VERSION << '\n';
      std::exit(0);
    } else if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      give_up("unknown option " + std::string(arg) + "; " + std::string(usage));
    } else {
      found.emplace_back(arg);
    }
  }
  if (found.empty() || found.size() > 2) give_up(std::string(usage));
  return found;
}

int symbolize_main(int argc, char** argv) {
  const std::vector<std::string> args = operands(argc, argv);
  const std::string program = program_file(args[0]);
  std::string problem;
  if (symbolize::debug_file_for(program, &problem).empty()) give_up(problem);

  const std::string text = args.size() == 2 ? read_message_file(args[1]) : read_message(0, "standard input");
  symbolize::Symbolized named;
  problem = symbolize::symbolize_output(program, text, &named);
  if (!problem.empty()) give_up(problem);
  std::cout << named.text << std::flush;
  if (!std::cout) give_up("cannot write standard output");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away is a failed write, said as one, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return symbolize_main(argc, argv);
  } catch (const std::bad_alloc&) {
    give_up("out of memory");
  } catch (const std::exception& error) {
    give_up(error.what());
  }
}
