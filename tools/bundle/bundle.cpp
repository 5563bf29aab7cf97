// SPDX-License-Identifier: 0BSD
// suite-bundle: writes a program and the libraries it links as one source
// file that a compiler turns into the same program on its own.
//
//   suite-bundle --root <dir> --output <file> [--includes <dir;...>] [--defines <NAME[=value];...>]
//                [--options <option;...>] <main source> [<library source>]...
//
// The sources are written one after the other, the program's own first, so
// that the libraries' internal names are out of sight while the program is
// compiled. Every local #include "..." is folded in place, each header once
// (they are all include-once headers; one first included inside an #if is
// folded again at its next include, under a guard); #include <...> lines stay. #line
// directives name the original files (relative to --root), so compiler
// messages and debug information point at them. The comments are left out
// (they are most of the sources' bytes, and judges limit a source's size),
// and so are blank lines and the spaces at the ends of lines: a #line
// directive marks where lines were dropped, so every line keeps its number. Each of the --options of the
// form -fX becomes `#pragma GCC optimize("X")` at the top, so GCC compiles the
// whole file with the code generation flags the build gives the program
// (-fno-optimize-sibling-calls also becomes clang's disable_tail_calls on
// every function); each of the --defines a #define. The lists are separated by ';', as the build
// system writes them.
//
// With --depfile <file>, also writes the folded files as a make rule, so that
// the build redoes the bundle when one of them changes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Settings {
  fs::path root;
  fs::path output;
  std::optional<fs::path> depfile;
  std::vector<fs::path> include_dirs;
  std::vector<std::string> defines;
  std::vector<std::string> options;
  std::vector<fs::path> sources;
};

[[noreturn]] void give_up(const std::string& why) {
  std::cerr << "suite-bundle: " << why << '\n';
  std::exit(1);
}

void append_list(const std::string& list, std::vector<std::string>* into) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = list.find(';', from);
    const std::string item = list.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!item.empty()) into->push_back(item);
    if (end == std::string::npos) return;
    from = end + 1;
  }
}

Settings parse_arguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 == argc) give_up(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--root") {
      settings.root = value();
    } else if (arg == "--output") {
      settings.output = value();
    } else if (arg == "--depfile") {
      settings.depfile = value();
    } else if (arg == "--includes") {
      std::vector<std::string> dirs;
      append_list(value(), &dirs);
      settings.include_dirs.insert(settings.include_dirs.end(), dirs.begin(), dirs.end());
    } else if (arg == "--defines") {
      append_list(value(), &settings.defines);
    } else if (arg == "--options") {
      append_list(value(), &settings.options);
    } else if (arg.rfind("--", 0) == 0) {
      give_up("unknown option " + arg);
    } else {
      settings.sources.emplace_back(arg);
    }
  }
  if (settings.root.empty() || settings.output.empty() || settings.sources.empty())
    give_up("usage: suite-bundle --root <dir> --output <file> [--includes <dirs>] <main source> [<library source>]...");
  return settings;
}

// The name of a quoted include on `line`, if the line is one.
std::optional<std::string> quoted_include(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return std::nullopt;
  const std::size_t end = line.find('"', at + 1);
  if (end == std::string::npos) return std::nullopt;
  return line.substr(at + 1, end - at - 1);
}

bool is_pragma_once(const std::string& line) {
  std::istringstream words(line);
  std::string hash, pragma, once;
  words >> hash;
  if (hash == "#") {
    words >> pragma;
  } else if (hash.rfind("#", 0) == 0) {
    pragma = hash.substr(1);
  }
  words >> once;
  return pragma == "pragma" && once == "once";
}

// A #define line from "NAME" or "NAME=value".
std::string define_line(const std::string& definition) {
  const std::size_t equals = definition.find('=');
  if (equals == std::string::npos) return "#define " + definition + "\n";
  return "#define " + definition.substr(0, equals) + " " + definition.substr(equals + 1) + "\n";
}

// "-fno-X" -> "no-X": the flags a program's code generation depends on. The
// sanitizers are a build of their own, and warnings change no code.
std::optional<std::string> optimize_flag(const std::string& option) {
  const bool sanitizer = option.rfind("-fsanitize", 0) == 0 || option.rfind("-fno-sanitize", 0) == 0;
  if (option.rfind("-f", 0) != 0 || sanitizer) return std::nullopt;
  return option.substr(2);
}

// The characters that may continue a name or a number.
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The prefixes that make a string literal that follows a raw one.
bool is_raw_prefix(const std::string& word) {
  return word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
}

// C++ source text without its comments. A comment becomes one space (none at
// the end of a line); the line breaks inside a block comment stay, so every
// line keeps its number. String and character literals (raw strings
// included) and numbers with digit separators (1'000) are copied as they
// stand. Backslash-newline continuations are not looked through: the
// sources have none inside a comment or a literal.
std::string without_comments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t size = text.size();
  std::size_t at = 0;
  // Copies a quoted literal that opens at `at`, through its closing quote or
  // the end of its line.
  const auto copy_quoted = [&](char quote) {
    std::size_t end = at + 1;
    while (end < size && text[end] != quote && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
    end = std::min(size, end + (end < size && text[end] == quote));
    out.append(text, at, end - at);
    at = end;
  };
  while (at < size) {
    const char c = text[at];
    if (c == '/' && at + 1 < size && text[at + 1] == '/') {
      at = text.find('\n', at);
      if (at == std::string::npos) at = size;
    } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
      const std::size_t close = text.find("*/", at + 2);
      const std::size_t end = close == std::string::npos ? size : close + 2;
      out += ' ';
      for (std::size_t i = at; i < end; ++i)
        if (text[i] == '\n') out += '\n';
      at = end;
    } else if (c == '"' || c == '\'') {
      copy_quoted(c);
    } else if (is_word_char(c)) {
      // A whole name or number: a quote inside a number separates digits,
      // and a raw string's prefix is a name.
      const bool number = c >= '0' && c <= '9';
      std::size_t end = at;
      while (end < size && (is_word_char(text[end]) || (number && (text[end] == '\'' || text[end] == '.')))) ++end;
      const std::string word = text.substr(at, end - at);
      out += word;
      at = end;
      if (at < size && text[at] == '"' && is_raw_prefix(word)) {
        const std::size_t open = text.find('(', at);
        const std::string close = ")" + text.substr(at + 1, open - at - 1) + "\"";
        const std::size_t found = open == std::string::npos ? std::string::npos : text.find(close, open);
        const std::size_t stop = found == std::string::npos ? size : found + close.size();
        out.append(text, at, stop - at);
        at = stop;
      }
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

// How a preprocessor line changes the number of open conditionals: +1 for
// #if, #ifdef and #ifndef, -1 for #endif, 0 for any other line.
int conditional_step(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return 0;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos) return 0;
  if (line.compare(at, 2, "if") == 0) return 1;
  if (line.compare(at, 5, "endif") == 0) return -1;
  return 0;
}

// `line` without the spaces and tabs at its end.
std::string trimmed(const std::string& line) {
  const std::size_t end = line.find_last_not_of(" \t\r");
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

class Bundler {
 public:
  explicit Bundler(const Settings& settings) : settings_(settings) {}

  void add_source(const fs::path& source) { fold(fs::weakly_canonical(source), 0); }

  std::string text() const { return out_.str(); }
  const std::vector<fs::path>& folded() const { return folded_; }

 private:
  std::string shown_name(const fs::path& file) const {
    const fs::path relative = file.lexically_relative(fs::weakly_canonical(settings_.root));
    const std::string name = relative.empty() || *relative.begin() == ".." ? file.string() : relative.string();
    std::string quoted;
    for (char c : name) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return quoted;
  }

  // A quoted include: next to the including file first, then the include
  // directories, as the compiler looks for it.
  fs::path resolve(const std::string& name, const fs::path& from) const {
    std::vector<fs::path> places = {from.parent_path()};
    places.insert(places.end(), settings_.include_dirs.begin(), settings_.include_dirs.end());
    for (const auto& dir : places) {
      const fs::path candidate = dir / name;
      if (fs::is_regular_file(candidate)) return fs::weakly_canonical(candidate);
    }
    give_up(from.string() + ": cannot find the local header \"" + name + "\"");
  }

  // Folds `file` in where it is included, `depth` conditionals (#if ...
  // #endif) open around the include. A header folded outside every
  // conditional is surely in the bundle, and a later include of it is
  // dropped. One folded inside a conditional may not be: it is folded again
  // at its next include, every fold of it under a guard of its own, so that
  // its text counts once, wherever the preprocessor took it in.
  void fold(const fs::path& file, int depth) {
    const auto found = seen_.find(file);
    if (found != seen_.end() && found->second == Presence::sure) return;
    const bool guarded = depth > 0 || found != seen_.end();
    if (found == seen_.end()) folded_.push_back(file);
    seen_[file] = depth > 0 ? Presence::maybe : Presence::sure;
    const std::string guard = "SUITE_BUNDLE_ONCE_" + std::to_string(guard_number(file));
    if (guarded) out_ << "#ifndef " << guard << "\n#define " << guard << "\n";
    std::ifstream in(file, std::ios::binary);
    if (!in) give_up("cannot read " + file.string());
    std::ostringstream whole;
    whole << in.rdbuf();
    std::istringstream lines(without_comments(whole.str()));
    const std::string name = shown_name(file);
    out_ << "#line 1 \"" << name << "\"\n";
    int dropped = 0;  // blank lines left out since the last line written
    int open = 0;     // the file's own conditionals open at this line
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      line = trimmed(line);
      if (line.empty() || is_pragma_once(line)) {
        ++dropped;
        continue;
      }
      // The dropped lines as line breaks, or as a #line where that is shorter.
      const std::string marker = "#line " + std::to_string(number) + "\n";
      out_ << (dropped <= static_cast<int>(marker.size()) ? std::string(dropped, '\n') : marker);
      dropped = 0;
      if (const auto header = quoted_include(line)) {
        fold(resolve(*header, file), depth + open);
        out_ << "#line " << number + 1 << " \"" << name << "\"\n";
      } else {
        open += conditional_step(line);
        out_ << line << "\n";
      }
    }
    if (guarded) out_ << "#endif\n";
  }

  // A header's guard number: its place among the folded files.
  std::size_t guard_number(const fs::path& file) const {
    return static_cast<std::size_t>(std::find(folded_.begin(), folded_.end(), file) - folded_.begin());
  }

  enum class Presence { sure, maybe };  // of a folded header's text in the bundle
  const Settings& settings_;
  std::map<fs::path, Presence> seen_;
  std::vector<fs::path> folded_;
  std::ostringstream out_;
};

// True when the program is built without tail calls (every procedure keeps
// its frame, for the back-trace).
bool keeps_calls(const Settings& settings) {
  for (const auto& option : settings.options)
    if (option == "-fno-optimize-sibling-calls") return true;
  return false;
}

std::string epilogue(const Settings& settings) {
  if (!keeps_calls(settings)) return "";
  return "#if defined(__clang__)\n#pragma clang attribute pop\n#endif\n";
}

std::string preamble(const Settings& settings) {
  std::string text = "// SPDX-License-Identifier: 0BSD\n// One-file build of " +
                     settings.sources.front().filename().string() +
                     " and the libraries it links: compile it on its own, e.g.\n"
                     "//   g++ -std=c++17 -O2 " +
                     settings.output.filename().string() + "\n";
  std::string flags;
  for (const auto& option : settings.options)
    if (const auto flag = optimize_flag(option)) flags += "#pragma GCC optimize(\"" + *flag + "\")\n";
  if (!flags.empty()) {
    text += "// The code generation flags the build gives this program, for GCC.\n";
    text += "#if defined(__GNUC__) && !defined(__clang__)\n" + flags + "#endif\n";
  }
  if (keeps_calls(settings)) {
    text += "// Clang has no such pragma; it keeps every call's frame by an attribute on every function.\n";
    text +=
        "#if defined(__clang__)\n"
        "#pragma clang attribute push(__attribute__((disable_tail_calls)), apply_to = function)\n"
        "#endif\n";
  }
  for (const auto& definition : settings.defines) text += define_line(definition);
  return text;
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) give_up("cannot write " + path.string());
}

std::string depfile_text(const fs::path& output, const std::vector<fs::path>& files) {
  std::string text = output.string() + ":";
  for (const auto& file : files) text += " \\\n  " + file.string();
  return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = parse_arguments(argc, argv);
  Bundler bundler(settings);
  for (const auto& source : settings.sources) bundler.add_source(source);
  write_file(settings.output, preamble(settings) + bundler.text() + epilogue(settings));
  if (settings.depfile) write_file(*settings.depfile, depfile_text(settings.output, bundler.folded()));
  return 0;
}
