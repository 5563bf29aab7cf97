// SPDX-License-Identifier: 0BSD
// suite-bundle on a small tree of its own: local headers folded where they
// stand and each once, found next to the including file or in an include
// directory, #line names that lead back to the original lines, the code
// generation flags as pragmas, comments left out but every literal kept, and
// the result compiling on its own. And the suite's own bundles: each within
// the largest source a judge takes, and naming the project's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files.hpp"
#include "manifest.hpp"
#include "run.hpp"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

int count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class Bundle : public testing::Test {
 protected:
  void SetUp() override {
    // One tree per test: ctest runs the tests side by side.
    root_ = fs::path(testing::TempDir()) /
            ("bundle_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    write(root_ / "prog/main.cpp",
          "#include <cstdio>\n"
          "#include \"a.hpp\"\n"
          "  #  include \"sub/b.hpp\"\n"
          "int main() { std::printf(\"%d\\n\", a() + b() + lib()); return LINE_OF_MAIN == __LINE__ ? 0 : 1; }\n");
    write(root_ / "prog/a.hpp",
          "#pragma once\n#include \"sub/b.hpp\"\ninline int a() { return b() + 1; }\nint lib();\n");
    write(root_ / "prog/sub/b.hpp", "#pragma once\n#include \"c.hpp\"\ninline int b() { return c() * 10; }\n");
    write(root_ / "prog/sub/c.hpp", "#pragma once\n#include \"d.hpp\"\ninline int c() { return d(); }\n");
    write(root_ / "inc/d.hpp", "#pragma once\ninline int d() { return 4; }\n");
    write(root_ / "lib/lib.cpp",
          "#include \"a.hpp\"\nnamespace { int twice(int x) { return 2 * x; } }\nint lib() { return twice(a()); }\n");
  }

  harness::Result bundle(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--root",     root_.string(),
                                     "--output",   (root_ / "out.cpp").string(),
                                     "--includes", (root_ / "inc").string() + ";" + (root_ / "prog").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return harness::run(SUITE_BUNDLER, "", {.args = args});
  }

  fs::path root_;
};

TEST_F(Bundle, FoldsEveryLocalHeaderOnceWhereItStands) {
  const auto made = bundle({"--defines", "LINE_OF_MAIN=4", "--options",
                            "-Wall;-fno-optimize-sibling-calls;-fsanitize=address;-fno-sanitize-recover=all",
                            (root_ / "prog/main.cpp").string(), (root_ / "lib/lib.cpp").string()});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string text = harness::file_bytes(root_ / "out.cpp");
  EXPECT_EQ(count(text, "include \""), 0);
  EXPECT_EQ(count(text, "#pragma once"), 0);
  EXPECT_EQ(count(text, "#include <cstdio>"), 1);
  for (const char* once : {"inline int a()", "inline int b()", "inline int c()", "inline int d()"})
    EXPECT_EQ(count(text, once), 1) << once;
  // d before c before b before a before main, then the library.
  EXPECT_LT(text.find("inline int d()"), text.find("inline int c()"));
  EXPECT_LT(text.find("inline int c()"), text.find("inline int b()"));
  EXPECT_LT(text.find("inline int b()"), text.find("inline int a()"));
  EXPECT_LT(text.find("inline int a()"), text.find("int main()"));
  EXPECT_LT(text.find("int main()"), text.find("int lib() {"));
  // Back in main.cpp after each header, at the next line: b.hpp came with a.hpp.
  EXPECT_NE(text.find("#line 3 \"prog/main.cpp\"\n#line 4 \"prog/main.cpp\"\nint main()"), std::string::npos);
  EXPECT_NE(text.find("#line 1 \"inc/d.hpp\"\n"), std::string::npos);
  EXPECT_NE(text.find("#define LINE_OF_MAIN 4\n"), std::string::npos);
  EXPECT_EQ(count(text, "#pragma GCC optimize("), 1);
  EXPECT_NE(text.find("#pragma GCC optimize(\"no-optimize-sibling-calls\")"), std::string::npos);
  EXPECT_NE(text.find("disable_tail_calls"), std::string::npos);

  // It compiles on its own, and __LINE__ is the original line.
  const std::string program = (root_ / "out").string();
  const auto compiled = harness::run(SUITE_CXX_COMPILER, "",
                                     {.args = {"-std=c++20", "-O2", (root_ / "out.cpp").string(), "-o", program}});
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  const auto ran = harness::run(program, "");
  EXPECT_EQ(ran.out, "163\n");  // a() = 41, b() = 40, lib() = 2 * 41
  EXPECT_EQ(ran.status, 0);
}

// Comments go, in every form and place; what only looks like one (in a
// string, a character, a raw string, after a digit separator) stays; every
// line keeps its number across dropped comments and blank lines. The
// program prints what it kept and fails unless each __LINE__ is its own.
TEST_F(Bundle, DropsCommentsAndKeepsLiteralsAndLines) {
  write(root_ / "prog/texts.hpp",
        "// header comment, gone\n"
        "#pragma once\n"
        "/* a block\n"
        "   over lines */\n"
        "\n\n\n\n\n\n\n\n\n\n\n\n"
        "inline const char* texts[] = {\n"
        "    \"// in a string\", \"/* in a string */\", \"a \\\" // quote\",  // after one\n"
        "    R\"x(raw // \" )\" /* kept */)x\", u8R\"(u8 // raw)\"};\n"
        "inline const char quote = '\"';  /* a \"quoted\" block */\n"
        "inline const char slash = '/'; inline const char apostrophe = '\\'';\n"
        "inline constexpr long long billion = 1'000'000'000; inline constexpr int line_of_billion = __LINE__;  // a ' "
        "in a comment\n");
  write(root_ / "prog/texts.cpp",
        "#include <cstdio>\n"
        "#include \"texts.hpp\"  // the texts\n"
        "int/**/main() {  /* opens main\n"
        "                    and goes on */\n"
        "  for (const char* text : texts) std::printf(\"%s\\n\", text);\n"
        "  std::printf(\"%c%c%c %lld\\n\", quote, slash, apostrophe, billion);\n"
        "  return __LINE__ == 7 && line_of_billion == 22 ? 0 : 1;  // line 7\n"
        "}\n");
  const auto made = bundle({(root_ / "prog/texts.cpp").string()});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string text = harness::file_bytes(root_ / "out.cpp");
  for (const char* gone : {"gone", "a block", "over lines", "after one", "quoted", "opens main", "goes on",
                           "in a comment", "the texts", "line 7", "\n\n\n"})
    EXPECT_EQ(count(text, gone), 0) << gone;
  const std::string program = (root_ / "texts").string();
  const auto compiled = harness::run(SUITE_CXX_COMPILER, "",
                                     {.args = {"-std=c++17", "-O2", (root_ / "out.cpp").string(), "-o", program}});
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  const auto ran = harness::run(program, "");
  EXPECT_EQ(ran.out,
            "// in a string\n/* in a string */\na \" // quote\nraw // \" )\" /* kept */\nu8 // raw\n\"/' 1000000000\n");
  EXPECT_EQ(ran.status, 0);
}

// The largest source a judge takes is 64 KiB. Without comments every bundle
// fits, and still leads compiler messages and debug information back to the
// project's files, its own source first.
// A header first included inside a conditional may be left out by the
// preprocessor there; its later include must then bring it in, and must
// not bring it in twice where the first one did. Each row: the macros
// defined, and the output of the program, which reads both headers.
TEST_F(Bundle, AHeaderFirstIncludedInsideAConditionalComesInWhereverTaken) {
  write(root_ / "prog/e.hpp", "#pragma once\ninline int e() { return 5; }\n");
  write(root_ / "prog/f.hpp",
        "#pragma once\n#ifdef WITH_F_FIRST\n#include \"e.hpp\"\n#endif\ninline int f() { return 7; }\n");
  write(root_ / "prog/once.cpp",
        "#include <cstdio>\n"
        "#include \"f.hpp\"\n"
        "#if defined(WITH_E_FIRST)\n"
        "  #include \"e.hpp\"\n"
        "#endif\n"
        "#include \"e.hpp\"\n"
        "#include \"f.hpp\"\n"
        "int main() { std::printf(\"%d %d\\n\", e(), f()); }\n");
  const auto made = bundle({(root_ / "prog/once.cpp").string()});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string text = harness::file_bytes(root_ / "out.cpp");
  EXPECT_EQ(count(text, "inline int f()"), 1);  // first included outside any conditional
  for (const std::vector<std::string>& defines : std::vector<std::vector<std::string>>{
           {}, {"-DWITH_E_FIRST"}, {"-DWITH_F_FIRST"}, {"-DWITH_E_FIRST", "-DWITH_F_FIRST"}}) {
    std::string label;
    for (const auto& d : defines) label += d + " ";
    const std::string program = (root_ / "once").string();
    std::vector<std::string> args = {"-std=c++17", (root_ / "out.cpp").string(), "-o", program};
    args.insert(args.begin(), defines.begin(), defines.end());
    const auto compiled = harness::run(SUITE_CXX_COMPILER, "", {.args = args});
    ASSERT_EQ(compiled.status, 0) << label << compiled.err;
    EXPECT_EQ(harness::run(program, "").out, "5 7\n") << label;
  }
}

TEST(SuiteBundles, FitAJudgesLimitAndNameTheirFiles) {
  ASSERT_FALSE(harness::suite_programs().empty());
  for (const auto& program : harness::suite_programs()) {
    SCOPED_TRACE(program.name);
    const std::string text = harness::file_bytes(fs::path(SUITE_BUNDLE_DIR) / (program.name + ".cpp"));
    EXPECT_LT(text.size(), 65536u);
    EXPECT_EQ(text.rfind("// SPDX-License-Identifier: 0BSD\n", 0), 0u);
    const std::string own = "#line 1 \"programs/" + program.name + "/" + program.name + ".cpp\"\n";
    EXPECT_EQ(count(text, own), 1);
    // Every #line that names a file names one of the tree's, at one of its lines.
    std::istringstream lines(text);
    int named = 0;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string directive, file;
      int number = 0;
      if (!(words >> directive >> number >> file) || directive != "#line") continue;
      ASSERT_GE(file.size(), 2u) << line;
      const fs::path source = fs::path(SUITE_SOURCE_DIR) / file.substr(1, file.size() - 2);
      const std::string original = harness::file_bytes(source);
      EXPECT_FALSE(original.empty()) << line;
      EXPECT_LE(number, count(original, "\n") + 1) << line;
      ++named;
    }
    EXPECT_GE(named, 3);
  }
}

TEST_F(Bundle, RefusesWhatItCannotFold) {
  write(root_ / "prog/broken.cpp", "#include \"missing.hpp\"\nint main() {}\n");
  const std::vector<std::pair<std::vector<std::string>, std::string>> table = {
      {{(root_ / "prog/broken.cpp").string()}, "cannot find the local header \"missing.hpp\""},
      {{(root_ / "prog/nothing.cpp").string()}, "cannot read"},
      {{"--unknown", "x", (root_ / "prog/main.cpp").string()}, "unknown option --unknown"},
      {{}, "usage: "},
  };
  for (const auto& [args, problem] : table) {
    SCOPED_TRACE(problem);
    const auto made = bundle(args);
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find(problem), std::string::npos) << made.err;
  }
}

}  // namespace
