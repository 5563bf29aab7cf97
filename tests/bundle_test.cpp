// suite-bundle on a small tree of its own: local headers folded where they
// stand and each once, found next to the including file or in an include
// directory, #line names that lead back to the original lines, the code
// generation flags as pragmas, and the result compiling on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files.hpp"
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
  const auto made =
      bundle({"--defines", "LINE_OF_MAIN=4", "--options", "-Wall;-fno-optimize-sibling-calls;-fsanitize=address",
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
