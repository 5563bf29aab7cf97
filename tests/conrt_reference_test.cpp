// SPDX-License-Identifier: 0BSD
// The conrt API reference (docs/conrt.md) against the public header
// (runtime/conrt.hpp): every public name of the header has its entry, every
// entry names something the header declares, and the worked program is the
// tally fixture as it stands, with the output the reference shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files.hpp"
#include "run.hpp"

namespace {

const std::string source_dir = SUITE_SOURCE_DIR;

std::string read_text(const std::string& path) {
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  return harness::file_bytes(path);
}

// The header without comments, each preprocessor line (with its
// continuations) on a line of its own.
std::string without_comments(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool identifier_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier at `at` in `text` ("" when none starts there).
std::string identifier_at(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && identifier_byte(text[end])) ++end;
  if (end == at || std::isdigit(static_cast<unsigned char>(text[at]))) return "";
  return text.substr(at, end - at);
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The name a statement at namespace scope declares as a function: the
// identifier before its first "(", when a type comes before it.
std::string declared_function(const std::string& statement) {
  std::string text = trimmed(statement);
  while (text.rfind("[[", 0) == 0 && text.find("]]") != std::string::npos)
    text = trimmed(text.substr(text.find("]]") + 2));
  const std::size_t open = text.find('(');
  if (open == std::string::npos || text.find('=') < open) return "";
  std::size_t end = open;
  while (end > 0 && text[end - 1] == ' ') --end;
  std::size_t begin = end;
  while (begin > 0 && identifier_byte(text[begin - 1])) --begin;
  const std::string before = trimmed(text.substr(0, begin));
  if (before.empty() || before.back() == ':' || before.back() == '.') return "";
  return identifier_at(text, begin);
}

// "namespace a::detail::b" opens a namespace named detail.
bool opens_namespace(const std::string& statement) { return trimmed(statement).rfind("namespace", 0) == 0; }
bool opens_detail(const std::string& statement) {
  std::string names = trimmed(statement).substr(std::string("namespace").size()) + "::";
  for (std::size_t at; (at = names.find("::")) != std::string::npos; names.erase(0, at + 2))
    if (trimmed(names.substr(0, at)) == "detail") return true;
  return false;
}

// The public names of a header: the macros it defines whose names do not end
// in "_" (those are its own helpers), and the functions it declares at
// namespace scope outside any namespace named detail.
std::set<std::string> public_names(const std::string& header) {
  std::set<std::string> names;
  std::vector<bool> private_scope;  // per open brace: inside detail or a body
  std::string statement;
  std::istringstream lines(without_comments(header));
  for (std::string line; std::getline(lines, line);) {
    const std::string directive = trimmed(line);
    if (!directive.empty() && directive[0] == '#') {
      const std::string rest = trimmed(directive.substr(1));
      if (rest.rfind("define", 0) == 0) {
        const std::string name = identifier_at(rest, rest.find_first_not_of(" \t", 6));
        if (!name.empty() && name.back() != '_') names.insert(name);
      }
      while (!line.empty() && line.back() == '\\' && std::getline(lines, line)) {
      }
      continue;
    }
    for (char c : line + "\n") {
      const bool in_private = !private_scope.empty() && private_scope.back();
      if (c == '{' || c == ';') {
        const bool is_namespace = c == '{' && opens_namespace(statement);
        if (!in_private && !is_namespace && !declared_function(statement).empty())
          names.insert(declared_function(statement));
        if (c == '{') private_scope.push_back(in_private || !is_namespace || opens_detail(statement));
        statement.clear();
      } else if (c == '}') {
        if (!private_scope.empty()) private_scope.pop_back();
        statement.clear();
      } else {
        statement += c;
      }
    }
  }
  return names;
}

TEST(ConrtReference, EveryPublicNameHasItsEntry) {
  const std::set<std::string> names = public_names(read_text(source_dir + "/runtime/conrt.hpp"));
  for (const char* known : {"read_int", "write_str", "run_error", "io_check", "checked_add", "CONRT_PROCEDURE"})
    EXPECT_TRUE(names.count(known)) << "the name reader missed " << known;
  for (const std::string& name : names) EXPECT_TRUE(name.find("detail") == std::string::npos) << name;
  // The entries: the names in backticks on the reference's "### " lines.
  const std::string reference = read_text(source_dir + "/docs/conrt.md");
  std::set<std::string> entries;
  std::istringstream lines(reference);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("### ", 0) != 0) continue;
    for (std::size_t at = line.find('`'); at != std::string::npos; at = line.find('`', at + 1)) {
      const std::string name = identifier_at(line, at + 1);
      if (!name.empty()) entries.insert(name);
    }
  }
  for (const std::string& name : names)
    EXPECT_TRUE(entries.count(name)) << name << " has no entry (a ### line naming it) in docs/conrt.md";
  for (const std::string& name : entries)
    EXPECT_TRUE(names.count(name)) << name << " is in docs/conrt.md but not a public name of conrt.hpp";
}

TEST(ConrtReference, NameReaderSkipsWhatIsNotPublic) {
  const std::set<std::string> names = public_names(
      "#pragma once\n#define SHOWN(x) (x)\n#define HIDDEN_(x) \\\n  (x)\nnamespace conrt {\n"
      "// void commented(int);\ninline void first(int& a);\n[[noreturn]] void second(std::uint16_t n);\n"
      "namespace detail {\nvoid inner(int);\nstruct S { int f(); };\n}  // namespace detail\n"
      "inline void third(int a) {\n  helper(a);\n}\nconstexpr int value = 3;\n}  // namespace conrt\n"
      "namespace conrt::detail {\nvoid also_inner();\n}\n");
  EXPECT_EQ(names, (std::set<std::string>{"SHOWN", "first", "second", "third"}));
}

TEST(ConrtReference, WorkedProgramIsTheTallyFixture) {
  const std::string reference = read_text(source_dir + "/docs/conrt.md");
  const std::string program = read_text(source_dir + "/tests/fixtures/tally.cpp");
  const std::size_t start = reference.find("```cpp\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = reference.find("```\n", start + 7);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(reference.substr(start + 7, end - start - 7), program);

  const auto answered = harness::run(harness::fixture("tally"), "3\n5 -12 300\n");
  EXPECT_EQ(answered.status, 0);
  const std::string shown = "   value   total\r\n       5       5\r\n     -12      -7\r\n     300     293\r\nrows:  3.";
  EXPECT_EQ(answered.out, shown);
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_NE(reference.find("\n    " + line + "\n"), std::string::npos) << line;
  }
  const auto stopped = harness::run(harness::fixture("tally"), "2\n2147483647 1\n");
  EXPECT_EQ(stopped.status, 215);
  const std::string before = "   value   total\r\n21474836472147483647\r\nRuntime error 215 at $";
  EXPECT_EQ(stopped.out.substr(0, before.size()), before);
  EXPECT_EQ(std::count(stopped.out.begin(), stopped.out.end(), '\n'), 7) << "the place, ROW's return, main's return";
  const std::vector<std::pair<std::string, int>> stops = {{"11\n", 201}, {"1\nx\n", 106}, {"2\n-5 1\n", 1}};
  for (const auto& [input, number] : stops) {
    SCOPED_TRACE(input);
    EXPECT_EQ(harness::run(harness::fixture("tally"), input).status, number);
  }
}

}  // namespace
