// conrt-symbolize: names the source lines of a checked program's run-time
// error message.
//
//   conrt-symbolize [--help | --version] <program> [message-file]
//
// Reads the message (from the file, or standard input) that the program wrote
// when it stopped, possibly after the program's own output, and prints it
// again with each address line followed by its function and file:line
// (symbolizer.hpp has the steps and what is refused).
//
// Exit status: 0 when every line was named; 1 on a usage error, a program
// that cannot be read or has no debug information, a malformed message, a
// message that does not belong to the program, or when addr2line cannot be
// run; always with one line on standard error and nothing on standard output.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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
    "Exit status 1, with one line on standard error, when the message is malformed,\n"
    "does not come from this build of the program, or the program has no debug\n"
    "information. See conrt-symbolize(1).\n";

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "conrt-symbolize: " << why << '\n';
  std::exit(1);
}

std::string read_all(std::istream& in) {
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = operands(argc, argv);
  const std::string& program = args[0];
  std::string problem;
  if (symbolize::debug_file_for(program, &problem).empty()) give_up(problem);

  std::string text;
  if (args.size() == 2) {
    std::ifstream file(args[1], std::ios::binary);
    if (!file) give_up("cannot read " + args[1]);
    text = read_all(file);
  } else {
    text = read_all(std::cin);
  }

  symbolize::Symbolized named;
  problem = symbolize::symbolize_output(program, text, &named);
  if (!problem.empty()) give_up(problem);
  std::cout << named.text;
  return 0;
}
