// SPDX-License-Identifier: 0BSD
// conrt-symbolize: a checked program's real stops named by their own source
// lines, the message's form checked line by line, and a program without
// debug information refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config.hpp"
#include "elf_image.hpp"
#include "elf_sections.hpp"
#include "expect.hpp"
#include "files.hpp"
#include "message.hpp"
#include "pe_image.hpp"
#include "stop_modes.hpp"
#include "target.hpp"

namespace {

// Runs conrt-symbolize as a separate process on messages from real stops or written by hand, and
// compares its exit status, standard output and standard error with the expected text. In the
// usual path harness::run stops a checked program, symbolize() or a message file hands the output
// on, and expect_named() compares the answer line by line. Expected line numbers are looked up in
// the sources while the test runs, so statements may move, but their quoted text has to stay.
// Scratch and PeBytes supply the unusual files and images, and the tests near the end call the
// symbolize:: functions in process.
const std::string fixture_source = std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/stops.cpp";
const std::string addpair_source = std::string(SUITE_SOURCE_DIR) + "/programs/addpair/addpair.cpp";

// A needle that is not found is recorded as a failure here, yet a number still comes back, so the
// caller goes on and its own comparison runs against that number.
std::string line_of(const std::string& source, const std::string& needle) {
  const int line = harness::line_holding(source, needle);
  EXPECT_GT(line, 0) << needle;
  return std::to_string(line);
}

// Splits at '\n' and leaves any '\r' on the line before it. A closing newline adds no empty
// element: "a\n" gives one line, "a\n\nb" gives three, and an empty text gives none, so callers
// check the size before they index.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    all.push_back(text.substr(from, end - from));
  // What follows the last newline counts as a line too, which matters for text that does not end
  // in one.
  if (from < text.size()) all.push_back(text.substr(from));
  return all;
}

// Hands the message over on standard input, with the program as the sole argument; tests of
// message files call harness::run themselves. The function shares its name with the namespace
// symbolize: lookup of a name before :: passes over functions, so both stay usable.
harness::Result symbolize(const std::string& program, const std::string& message) {
  return harness::run(harness::program("conrt-symbolize"), message, {.args = {program}});
}

// One named line: the function (as far as addr2line names it) and its place.
struct Named {
  // Searched for as a substring, so "descend" also matches a name printed with its parameters.
  std::string function;
  std::string place;  // "<source>:<line>", or "" for the start-up code
};

// Compared as a whole, so a change of this wording in the symbolizer has to be made here as well.
const std::string startup = "start-up code (main's return, outside the program)";

// The message's lines, each address line followed by its function and place
// in the order `names` lists them, the last one as the start-up code.
void expect_named(const harness::Result& stopped, const harness::Result& named, const std::vector<Named>& names) {
  // The two EXPECTs let the comparison go on, so a failed run also shows which lines differ. The
  // ASSERTs below return from this helper alone; the calling test continues with its next case.
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err, "");
  std::string own;
  harness::Stop stop;
  // parse_stop answers with an empty string when it could read the stop; without one there are no
  // addresses to compare with.
  ASSERT_EQ(harness::parse_stop(stopped.out, &own, &stop), "");
  // The error place goes first and the back-trace after it, the order in which the symbolizer
  // prints them, so that addresses[i] belongs to names[i] and to got[i + 1].
  std::vector<std::string> addresses = {stop.place};
  addresses.insert(addresses.end(), stop.trace.begin(), stop.trace.end());
  const auto got = lines(named.out);
  // One heading line plus one line for each name: a stop in main's body has two names and so three
  // lines. The check also keeps got[i + 1] within bounds in the loop.
  ASSERT_EQ(got.size(), names.size() + 1) << named.out;
  EXPECT_EQ(got[0], "Runtime error " + std::to_string(stop.number) + " at $" + stop.place);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(got[i + 1]);
    // The address has to come back with the digits of the message, between two spaces and a dollar
    // sign before it and two spaces after it.
    const std::string lead = "  $" + addresses[i] + "  ";
    ASSERT_EQ(got[i + 1].substr(0, lead.size()), lead);
    const std::string rest = got[i + 1].substr(lead.size());
    // An empty place marks the start-up code, whose line holds a fixed text instead of a function
    // and a source line.
    if (names[i].place.empty()) {
      EXPECT_EQ(rest, startup);
      continue;
    }
    // The place is compared with the end of the line. With inlining a line reads "f at /a.cpp:3,
    // inlined into main at /a.cpp:9", so the end names the outermost function, the one whose place
    // is expected here.
    const std::string at = " at " + names[i].place;
    // Keeps the subtraction in the next lines from wrapping around when the line is shorter than
    // the expected place.
    ASSERT_GT(rest.size(), at.size());
    EXPECT_EQ(rest.substr(rest.size() - at.size()), at);
    EXPECT_NE(rest.substr(0, rest.size() - at.size()).find(names[i].function), std::string::npos);
    // Compilers may move rarely run code, such as a failing check, into a part named after its
    // function with ".cold" added; the reader is to see the plain function name.
    EXPECT_EQ(rest.find(".cold"), std::string::npos);
  }
}

TEST(Symbolize, CheckInMainBody) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  const std::string program = harness::program("addpair");
  // The numbers add up to 32768, one more than a signed 16-bit integer holds. The second input
  // ends in a carriage return and newline, and the stop has to be named the same way.
  for (const char* input : {"32767 1", "32767 1\r\n"}) {
    SCOPED_TRACE(input);
    const auto stopped = harness::run(program, input);
    const auto named = symbolize(program, stopped.out);
    expect_named(stopped, named, {{"main", addpair_source + ":" + line_of(addpair_source, "range_check(sum")}, {}});
  }
  // The message after the program's own output, from a file argument.
  const auto stopped = harness::run(harness::fixture("stops"), stops(StopMode::check_after_line, 1));
  // The process id keeps test processes that run side by side from writing to the same file.
  const std::string path = testing::TempDir() + "symbolize_message_" + std::to_string(getpid()) + ".txt";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(stopped.out.data(), 1, stopped.out.size(), file);
    std::fclose(file);
  }
  // Standard input is empty here, so the names can come from nowhere but the message file given as
  // the second argument.
  const auto named = harness::run(harness::program("conrt-symbolize"), "", {.args = {harness::fixture("stops"), path}});
  // The expected place is the line directly below the write_seven(true); statement, hence the + 1.
  // A line put between the two in the fixture would break this expectation.
  const int check = harness::line_holding(fixture_source, "write_seven(true);") + 1;
  expect_named(stopped, named, {{"main", fixture_source + ":" + std::to_string(check)}, {}});
}

TEST(Symbolize, CheckInsideProcedures) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  const std::string program = harness::fixture("stops");
  // The needles are literal pieces of the fixture's statements: the check that stops, the
  // recursive call, and main's call that starts the descent.
  const Named check{"descend", fixture_source + ":" + line_of(fixture_source, "range_check(depth, 1, 1)")};
  const Named call{"descend", fixture_source + ":" + line_of(fixture_source, "descend(depth - 1)")};
  const Named from_main{"main",
                        fixture_source + ":" + line_of(fixture_source, "case StopMode::check_down: descend(argument)")};
  const Named startup_code{};
  // The argument sets how many recursive calls lie between main and the check. With 0 the check
  // stops in the first call, giving three names; with 2 the recursive call appears twice between
  // the check and main, giving five.
  const std::vector<std::pair<std::string, std::vector<Named>>> table = {
      {stops(StopMode::check_down, 0), {check, from_main, startup_code}},
      {stops(StopMode::check_down, 2), {check, call, call, from_main, startup_code}},
  };
  for (const auto& [input, names] : table) {
    SCOPED_TRACE(input);
    const auto stopped = harness::run(program, input);
    expect_named(stopped, symbolize(program, stopped.out), names);
  }
}

TEST(Symbolize, MalformedMessagesAreRefused) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  const std::vector<std::pair<std::string, std::string>> table = {
      {"", "no line"},
      {"7\r\n", "no line"},
      {"Runtime error 201 at $0000115\r\n  $0000115\r\n  $00029D90\r\n\r\n", "line 1"},
      {"Runtime error 201 at $000011A9Z\r\n  $000011A9\r\n  $00029D90\r\n\r\n", "line 1"},
      {"Runtime error 201 at $00001;rm\r\n  $00001;rm\r\n  $00029D90\r\n\r\n", "line 1"},
      {"Runtime error 99999 at $000011A9\r\n  $000011A9\r\n  $00029D90\r\n\r\n", "line 1"},
      {"Runtime error at $000011A9\r\n  $000011A9\r\n  $00029D90\r\n\r\n", "line 1"},
      {"Runtime error 201 at $000011A9\r\n", "line 2"},
      {"Runtime error 201 at $000011A9\r\n  $000011AA\r\n  $00029D90\r\n\r\n", "does not repeat"},
      {"Runtime error 201 at $000011A9\r\n  $000011A9\r\n\r\n", "no back-trace"},
      {"Runtime error 201 at $000011A9\r\n  $000011A9\r\n  $-0000001\r\n\r\n", "line 3"},
      {"Runtime error 201 at $000011A9\r\n  $000011A9\r\n  $0002 9D90\r\n\r\n", "line 3"},
      {"Runtime error 201 at $000011A9\r\n  $000011A9\r\n  $00029D90 $(reboot)\r\n\r\n", "line 3"},
      {"Runtime error 201 at $000011A9\r\n  $000011A9\r\n $00029D90\r\n\r\n", "line 3"},
  };
  for (const auto& [message, problem] : table) {
    SCOPED_TRACE(message);
    const auto named = symbolize(harness::program("addpair"), message);
    EXPECT_EQ(named.status, 1);
    // A refusal leaves standard output empty even when the first lines of the message were well
    // formed, so a reader of that stream gets no half answer.
    EXPECT_EQ(named.out, "");
    EXPECT_NE(named.err.find("not a run-time error message: "), std::string::npos) << named.err;
    EXPECT_NE(named.err.find(problem), std::string::npos) << named.err;
  }
}

TEST(Symbolize, ProgramsThatCannotBeSymbolized) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  const auto stopped = harness::run(harness::program("addpair"), "32767 1");
  struct Case {
    std::string program;
    std::string message;  // the output of its own stop
    std::string problem;
  };
  // The rows go from a program without debug information, through a source text and a missing
  // file, to a program whose own code lacks line information. That last one is stopped itself for
  // its message, so that the addresses fit its code and the refusal is about the lines.
  const std::vector<Case> table = {
      {harness::fixture("addpair-nodebug"), stopped.out, "has no debug information"},
      {addpair_source, stopped.out, "is neither an ELF program nor a PE image"},
      {harness::program("no-such-program"), stopped.out, "cannot read"},
      {harness::fixture("addpair-nolines"), harness::run(harness::fixture("addpair-nolines"), "32767 1").out,
       "'s own code has no line information (it was built without -g)"},
  };
  for (const auto& [program, message, problem] : table) {
    SCOPED_TRACE(program);
    const auto named = symbolize(program, message);
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "");
    EXPECT_NE(named.err.find(problem), std::string::npos) << named.err;
  }
  // With no argument at all the usage text goes to standard error with status 1; a request for
  // --help prints it on standard output with status 0.
  const auto usage = harness::run(harness::program("conrt-symbolize"), stopped.out);
  EXPECT_EQ(usage.status, 1);
  EXPECT_NE(usage.err.find("usage: "), std::string::npos);
}

TEST(Symbolize, AnotherProgramsMessageIsRefused) {
  // The target is asked about at run time, the #if below at compile time. GTEST_SKIP returns from
  // the test body, so what follows it is still compiled but does not run.
  SKIP_ON_TARGET(!harness::target().platform.ends_with("x86_64"), harness::calls_read_on_x86_64_only);
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
#if !PLATFORM_X86_64
  GTEST_SKIP() << "an address inside another program's code is told by the call before it on x86-64 only";
#endif
  const auto stopped = harness::run(harness::program("addpair"), "32767 1");
  // addpair's message given to other programs: its place lies outside their
  // code, or in it but after no call.
  for (const std::string other : {"gapwalk", "splitsweep", "crossbatch", "conrt-symbolize"}) {
    SCOPED_TRACE(other);
    const auto named = symbolize(harness::program(other), stopped.out);
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "");
    // One wording covers both ways of telling a foreign message, an address outside the code and
    // one inside it that follows no call.
    EXPECT_NE(named.err.find("the message comes from another"), std::string::npos) << named.err;
    // The first newline must also be the last character. An empty text would meet this too, since
    // npos equals 0 - 1 in std::size_t; the expectation before it rules that out.
    EXPECT_EQ(named.err.find('\n'), named.err.size() - 1) << "one line";
  }
}

TEST(Symbolize, AddressesOutsideTheCodeAreRefused) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  // The messages are well formed, so they get past the parser and fail on the address alone: one
  // lies far above addpair's code, the other below it.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"Runtime error 201 at $7FFFFFF0\r\n  $7FFFFFF0\r\n  $0002724A\r\n\r\n", "does not lie in the code of"},
      {"Runtime error 201 at $00000001\r\n  $00000001\r\n  $0002724A\r\n\r\n", "does not lie in the code of"},
  };
  for (const auto& [message, problem] : table) {
    const auto named = symbolize(harness::program("addpair"), message);
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find(problem), std::string::npos) << named.err;
  }
}

// A stripped copy of addpair whose debug information lies in a separate file,
// found by its build-id or its .gnu_debuglink, and refused when the file
// there belongs to another build.
TEST(Symbolize, SeparateDebugFiles) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  SKIP_ON_TARGET(harness::windows(), harness::separate_debug_files_elf_only);
  // The shell's status is nonzero when the command is not found, which turns a missing tool into a
  // skip instead of a failure.
  if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy (binutils) is not installed";
  const std::string objcopy = harness::target().objcopy;  // the one for the programs' processor
  const std::string root = testing::TempDir() + "symbolize_debug_" + std::to_string(getpid());
  const std::string program = harness::program("addpair"), other = harness::program("gapwalk");
  // ASSERT_EQ needs a function returning void, and on failure it leaves just the lambda. The test
  // then goes on, and later expectations fail as well. Paths are put in single quotes so that
  // spaces in them survive the shell.
  const auto sh = [](const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; };
  // Takes the hexadecimal build-id from readelf's notes. A pipe that cannot be opened or a file
  // without an id gives an empty string, which the size check after the first use catches.
  const auto build_id = [](const std::string& file) {
    std::string id;
    if (FILE* pipe = popen(("readelf -n '" + file + "' | sed -n 's/.*Build ID: //p'").c_str(), "r")) {
      char text[128] = {};
      if (std::fgets(text, sizeof text, pipe)) id = text;
      pclose(pipe);
    }
    // Cuts the newline that fgets keeps; if there is none, find gives npos and substr returns the
    // whole text.
    return id.substr(0, id.find('\n'));
  };
  const std::string id = build_id(program);
  // The first two digits name a folder and the rest names the file, so the id needs more than two.
  ASSERT_GT(id.size(), 2u);
  // An id "abcdef" leads to .build-id/ab/cdef.debug. The lib folder stands beside bin, so the
  // debug file is reached from the place of the program and nothing has to be installed on the
  // system.
  const std::string by_id = root + "/id/lib/debug/.build-id/" + id.substr(0, 2);
  // Three separate trees: "id" for a file found by build-id, "link" for one found by
  // .gnu_debuglink, and "wrong" for one whose name fits but whose contents do not.
  sh("mkdir -p '" + root + "/id/bin' '" + by_id + "' '" + root + "/link/bin' '" + root + "/wrong/bin' '" + root +
     "/wrong/lib/debug/.build-id/" + id.substr(0, 2) + "'");
  sh(objcopy + " --only-keep-debug '" + program + "' '" + by_id + "/" + id.substr(2) + ".debug'");
  sh(objcopy + " --strip-debug --strip-unneeded '" + program + "' '" + root + "/id/bin/addpair'");
  sh(objcopy + " --only-keep-debug '" + program + "' '" + root + "/link/bin/addpair.dbg'");
  // objcopy reads addpair.dbg to store its checksum in the link, so that file has to be written
  // first and be found from the current folder. Because of the cd, the path of the program has to
  // be absolute.
  sh("cd '" + root + "/link/bin' && " + objcopy + " --strip-debug --add-gnu-debuglink=addpair.dbg '" + program +
     "' addpair");
  // gapwalk's debug information is stored under addpair's build-id, so the search finds a file and
  // the mismatch shows only when its contents are looked at.
  sh(objcopy + " --only-keep-debug '" + other + "' '" + root + "/wrong/lib/debug/.build-id/" + id.substr(0, 2) + "/" +
     id.substr(2) + ".debug'");
  sh(objcopy + " --strip-debug '" + program + "' '" + root + "/wrong/bin/addpair'");

  // Stripping removes debug information and symbols but does not move code, so one stop of the
  // unstripped program serves all the copies.
  const auto stopped = harness::run(program, "32767 1");
  const Named check{"main", addpair_source + ":" + line_of(addpair_source, "range_check(sum")};
  for (const std::string copy : {"/id/bin/addpair", "/link/bin/addpair"}) {
    SCOPED_TRACE(copy);
    expect_named(stopped, symbolize(root + copy, stopped.out), {check, {}});
  }
  const auto refused = symbolize(root + "/wrong/bin/addpair", stopped.out);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("belongs to another build"), std::string::npos) << refused.err;
  // This is reached even after a failure: once the folders exist, the ASSERTs above return from a
  // lambda or helper and not from the test.
  sh("rm -rf '" + root + "'");
}

// A folder of the test's own under the temporary folder, removed at its end.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : root_(testing::TempDir() + "symbolize_" + name + "_" + std::to_string(getpid())) {
    // A folder left behind by an earlier process with the same id is cleared first, so the test
    // starts from an empty one.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  // A copy of a Scratch would hold the same root_, and the first of the two to be destroyed would
  // delete the folder for both; keep one object per folder and pass it by reference.
  ~Scratch() { std::filesystem::remove_all(root_); }
  std::string path(const std::string& name) const { return root_ + "/" + name; }
  // Parent folders are made as needed, and a folder that is already there is no error.
  std::string folder(const std::string& name) const {
    std::filesystem::create_directories(path(name));
    return path(name);
  }
  // Replaces the contents of an existing file, which lets a loop reuse one name. Binary mode keeps
  // the line endings as given, and the parent folder has to exist.
  std::string file(const std::string& name, const std::string& bytes) const {
    if (FILE* out = std::fopen(path(name).c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    }
    return path(name);
  }
  // Nothing in these tests opens the FIFO for writing, so a reader that opened it in the ordinary
  // blocking way would hang instead of failing.
  std::string fifo(const std::string& name) const {
    EXPECT_EQ(mkfifo(path(name).c_str(), 0600), 0) << path(name);
    return path(name);
  }
  // A file of `size` bytes that takes no room: all of it a hole.
  std::string sparse(const std::string& name, long long size) const {
    // truncate needs a file that exists, so an empty one is made before it is extended; the hole
    // reads as zeros.
    file(name, "");
    EXPECT_EQ(truncate(path(name).c_str(), size), 0) << path(name);
    return path(name);
  }

 private:
  std::string root_;
};

// Twice the 1 GiB limit named in the errors. The LL suffix matters, since 2 << 30 does not fit a
// 32-bit int.
constexpr long long two_gib = 2LL << 30;

// addpair's message, its error place repeated as further back-trace lines
// before main's return, `count` of them in all.
std::string message_with_trace(const std::string& message, std::size_t count) {
  // Needs a message that starts the text and has three lines: the heading, the error place and
  // main's return. The pieces keep their '\r', so adding "\n" restores their line endings.
  const auto text = lines(message);
  std::string longer = text[0] + "\n" + text[1] + "\n";
  // Counting starts at 1 because main's return is one of the `count` lines: for 257 there are 256
  // copies of the error place and then the return.
  for (std::size_t i = 1; i < count; ++i) longer += text[1] + "\n";
  return longer + text[2] + "\n\n";
}

// Whatever is given as the program or the message, or lies where a debug
// file may: one line on standard error saying what it is, status 1, nothing
// on standard output, and no wait for a writer or an end that never comes.
TEST(Symbolize, HostileFilesAreRefusedInOneLine) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  SKIP_ON_TARGET(harness::windows(), "the message files are read the same whatever the target");
  const Scratch scratch("hostile");
  const std::string program = harness::program("addpair");
  const auto stopped = harness::run(program, "32767 1");
  const std::string message = scratch.file("message", stopped.out);
  const std::string folder = scratch.folder("folder"), fifo = scratch.fifo("fifo");
  const std::string huge = scratch.sparse("huge", two_gib);
  const std::string too_long = scratch.file("too-long", message_with_trace(stopped.out, 258));
  const std::string longest = scratch.file("longest", message_with_trace(stopped.out, 257));
  struct Case {
    const char* what;
    std::string program, message, error;
  };
  // A FIFO without a writer is taken as an empty message, so it gets the same error as a text that
  // lacks the heading.
  const std::string no_message =
      "not a run-time error message: no line \"Runtime error <n> at $<8 hexadecimal digits>\"";
  // The two arguments are treated differently. As the program, a FIFO, a device or an oversized
  // file is refused for what it is; as the message, they are read up to 1 GiB and refused for
  // holding no message. A directory is refused in both places.
  const std::vector<Case> table = {
      {"a directory as the program", folder, message, "cannot read " + folder + ": it is a directory"},
      {"a FIFO as the program", fifo, message, "cannot read " + fifo + ": it is a FIFO"},
      {"a device as the program", "/dev/zero", message, "cannot read /dev/zero: it is a character device"},
      {"a sparse file of 2 GiB as the program", huge, message, "cannot read " + huge + ": it is larger than 1 GiB"},
      {"a directory as the message", program, folder, "cannot read " + folder + ": it is a directory"},
      {"a FIFO with no writer as the message", program, fifo, no_message},
      {"an endless device as the message", program, "/dev/zero",
       "not a run-time error message: none in the first 1 GiB of /dev/zero"},
      {"a sparse file of 2 GiB as the message", program, huge,
       "not a run-time error message: none in the first 1 GiB of " + huge},
      {"258 back-trace lines", program, too_long,
       "not a run-time error message: line 260: more than 257 back-trace lines"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    const auto refused = harness::run(harness::program("conrt-symbolize"), "", {.args = {c.program, c.message}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    // The whole text is compared, which also proves that it is a single line.
    EXPECT_EQ(refused.err, "conrt-symbolize: " + c.error + "\n");
  }
  // 257 back-trace lines are the most a message has.
  const auto named = harness::run(harness::program("conrt-symbolize"), "", {.args = {program, longest}});
  EXPECT_EQ(named.status, 0) << named.err;
  // The heading, the error place and 257 back-trace lines make 259.
  EXPECT_EQ(lines(named.out).size(), 259u);
  // Standard output whose reader has gone: a failed write, not a signal.
  const auto unread = harness::run(harness::program("conrt-symbolize"), "",
                                   {.sink = harness::Sink::closed_pipe, .args = {program, message}});
  EXPECT_EQ(unread.signal, 0);
  EXPECT_EQ(unread.status, 1);
  EXPECT_EQ(unread.err, "conrt-symbolize: cannot write standard output\n");
}

// A stripped program whose .gnu_debuglink names something that is no debug
// file: the program is refused, saying what lies there.
TEST(Symbolize, DebugLinksThatLeadAnywhere) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  SKIP_ON_TARGET(harness::windows(), harness::separate_debug_files_elf_only);
  if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy (binutils) is not installed";
  const Scratch scratch("links");
  const std::string program = harness::program("addpair");
  const std::string message = scratch.file("message", harness::run(program, "32767 1").out);
  const std::string bin = scratch.folder("bin");
  // These lie in the folder of the stripped copy, because a link's name is looked up beside the
  // program.
  scratch.folder("bin/folder");
  scratch.fifo("bin/fifo");
  scratch.sparse("bin/huge", two_gib);
  // The name put into the link, then the reason expected inside the parentheses of the error.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"..", "cannot read " + bin + "/..: it is a directory"},
      {".", "cannot read " + bin + "/.: it is a directory"},
      {"folder", "cannot read " + bin + "/folder: it is a directory"},
      {"fifo", "cannot read " + bin + "/fifo: it is a FIFO"},
      {"huge", "cannot read " + bin + "/huge: it is larger than 1 GiB"},
  };
  for (const auto& [link, unusable] : table) {
    SCOPED_TRACE(link);
    // The section as the linker writes it: the name, zeros to a multiple of
    // four bytes, and a checksum (never reached here).
    std::string section = link + std::string(4 - link.size() % 4, '\0') + std::string(4, '\0');
    // Each turn overwrites the same section file and the same copy. A name whose length is already
    // a multiple of four, such as "fifo", gets four zeros and not none, so the name is terminated
    // in every row; "folder" gets two.
    const std::string contents = scratch.file("link-section", section), copy = bin + "/addpair";
    // The section is added as raw bytes because --add-gnu-debuglink reads the named file for its
    // checksum and could not make a link to a folder. --strip-debug takes away the copy's own
    // debug information, so the link has to be followed.
    const std::string command = harness::target().objcopy + " --strip-debug --add-section .gnu_debuglink='" + contents +
                                "' '" + program + "' '" + copy + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto refused = harness::run(harness::program("conrt-symbolize"), "", {.args = {copy, message}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "conrt-symbolize: " + copy +
                               " has no debug information, in itself or in a separate debug file (" + unusable + ")\n");
  }
}

// A processor fault's place is the faulting instruction, named as it stands;
// the return addresses after it are named one byte back, at their calls.
TEST(Symbolize, FaultPlacesAreTheirOwnInstructions) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  SKIP_ON_TARGET(harness::windows(), "processor faults of a Windows program stop through another path");
  const std::string program = harness::fixture("stops");
  struct Case {
    StopMode mode;
    const char* faulting;  // the statement of the faulting instruction
  };
  // Reading through a bad pointer is expected to fault on whichever processor the tests cover; the
  // division is added for x86-64 alone.
  std::vector<Case> table = {{StopMode::invalid_access, "argument = *cell;"}};
#if PLATFORM_X86_64
  // Elsewhere a division by zero may not fault (aarch64 gives 0).
  if (harness::target().platform.ends_with("x86_64"))
    table.push_back({StopMode::divide_by_zero, "asm volatile(\"cltd"});
#endif
  for (const auto& c : table) {
    SCOPED_TRACE(c.faulting);
    const auto stopped = harness::run(program, stops(c.mode, 0));
    const auto named = symbolize(program, stopped.out);
    // An ASSERT, since the lines indexed below exist only after a successful run.
    ASSERT_EQ(named.status, 0) << named.err;
    const auto got = lines(named.out);
    // The heading, the faulting place and at least one return address.
    ASSERT_GE(got.size(), 3u) << named.out;
    // The innermost place: "  $<8 digits>  <function> at <file:line>", up to
    // the first ", inlined into".
    const std::string innermost = got[1].substr(0, got[1].find(", inlined into"));
    const std::string at = " at " + fixture_source + ":" + line_of(fixture_source, c.faulting);
    ASSERT_GE(innermost.size(), at.size()) << got[1];
    EXPECT_EQ(innermost.substr(innermost.size() - at.size()), at) << got[1];
    // The third line of the message reads "  $" and eight digits; position 3 skips the spaces and
    // the dollar sign, and the length of 8 leaves out a carriage return. This relies on the
    // message starting the output and main's return being its sole return address.
    EXPECT_EQ(got.back(), "  $" + lines(stopped.out)[2].substr(3, 8) + "  " + startup);
  }
}

// addr2line missing, failing or answering nothing is told as it is; and a
// program named without a slash is found on PATH. Both through env, which
// puts its variables in place of the test's own.
TEST(Symbolize, Addr2lineAndPath) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles carry no debug information";
  SKIP_ON_TARGET(harness::windows(), "a Windows program's name ends with .exe");
  const Scratch scratch("addr2line");
  const std::string program = harness::program("addpair");
  const auto stopped = harness::run(program, "32767 1");
  const std::string message = scratch.file("message", stopped.out);
  const std::string symbolizer = harness::program("conrt-symbolize");
  // env changes the variable for the symbolizer's process alone, so later runs in this test are
  // not affected. The message goes in as a file.
  const auto with = [&](const std::string& setting, const std::string& name) {
    return harness::run("/usr/bin/env", "", {.args = {setting, symbolizer, name, message}});
  };
  // "false" exits with 1, "true" succeeds without printing anything, and the third name does not
  // exist. The two addresses asked for are the error place and main's return.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"false", "false failed with exit status 1"},
      {"true", "true answered 0 of the 2 addresses asked"},
      {"no-such-addr2line", "cannot run no-such-addr2line: No such file or directory (addr2line comes with binutils)"},
  };
  for (const auto& [addr2line, error] : table) {
    SCOPED_TRACE(addr2line);
    const auto refused = with("CONRT_ADDR2LINE=" + addr2line, program);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "conrt-symbolize: " + error + "\n");
  }
  const std::string folder = std::filesystem::path(program).parent_path().string();
  const char* const path = std::getenv("PATH");
  // The colon is added only when PATH is set, since an empty entry at the end of PATH would stand
  // for the current folder.
  const std::string rest = path != nullptr ? std::string(":") + path : "";  // addr2line's folder among them
  // The first entry does not exist, so the search has to pass over it and go on to the folder that
  // holds addpair.
  const auto by_name = with("PATH=/nowhere:" + folder + rest, "addpair");
  const auto by_path = symbolize(program, stopped.out);
  EXPECT_EQ(by_name.status, 0) << by_name.err;
  EXPECT_EQ(by_name.out, by_path.out);
  const auto not_found = with("PATH=" + folder + rest, "addpair-nowhere");
  EXPECT_EQ(not_found.status, 1);
  EXPECT_EQ(not_found.err, "conrt-symbolize: cannot read addpair-nowhere: No such file or directory\n");
}

TEST(Symbolize, HelpAndVersion) {
  if (harness::bundled()) GTEST_SKIP() << "the symbolizer is the build's own, the same on both runs";
  const auto version = harness::run(harness::program("conrt-symbolize"), "", {.args = {"--version"}});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("conrt-symbolize ") + SUITE_VERSION + "\n");
  const auto help = harness::run(harness::program("conrt-symbolize"), "", {.args = {"--help"}});
  EXPECT_EQ(help.status, 0);
  // 23 is the length of "usage: conrt-symbolize ", with its closing space.
  EXPECT_EQ(help.out.substr(0, 23), "usage: conrt-symbolize ");
  const auto unknown = harness::run(harness::program("conrt-symbolize"), "", {.args = {"--frobnicate"}});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("unknown option --frobnicate"), std::string::npos);
}

// In process: the message's parts, and the last line's name when the
// back-trace may have been cut off.
TEST(Symbolize, MessageParts) {
  symbolize::Message message;
  // Several liberties in one message: program output directly before the heading, lower-case
  // digits there but upper-case ones in the repeat, plain newlines, and no empty line at the end.
  // The address is therefore compared by value and not by spelling.
  ASSERT_EQ(
      symbolize::parse_message("out7Runtime error 215 at $0000abcd\n  $0000ABCD\n  $00000010\n  $FFFFFFFF\n", &message),
      "");
  EXPECT_EQ(message.number, 215);
  EXPECT_EQ(message.place, 0xABCDu);
  EXPECT_EQ(message.trace, (std::vector<std::uint32_t>{0x10, 0xFFFFFFFF}));
  // A return address points after its call, and that may already be another source line. One byte
  // back lies within the call: 0xABCD becomes 0xABCC and 0x10 becomes 0xF.
  EXPECT_EQ(symbolize::lookups(message), (std::vector<std::uint32_t>{0xABCC, 0xF, 0xFFFFFFFE}));
  // A processor fault's place is looked up as it stands, the return addresses one byte back.
  for (const int fault : {200, 202, 216}) {
    symbolize::Message faulted = message;
    faulted.number = fault;
    EXPECT_EQ(symbolize::lookups(faulted), (std::vector<std::uint32_t>{0xABCD, 0xF, 0xFFFFFFFE})) << fault;
  }

  const auto places = symbolize::parse_places(
      "0x000000000000abcc\nf.cold\n/a.cpp:3 (discriminator 2)\nmain\n/a.cpp:9\n0x000000000000000f\nmain\n/a.cpp:12\n"
      "0x00000000fffffffe\n??\n??:0\n");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].size(), 2u);
  // The printed addresses are those of the message, $0000ABCD and not the 0xABCC that was looked
  // up. The ".cold" ending and the discriminator are dropped, and the unknown last place becomes
  // the start-up code.
  EXPECT_EQ(symbolize::annotate(message, places),
            "Runtime error 215 at $0000ABCD\n"
            "  $0000ABCD  f at /a.cpp:3, inlined into main at /a.cpp:9\n"
            "  $00000010  main at /a.cpp:12\n"
            "  $FFFFFFFF  " +
                startup + "\n");

  // Nine lines, the most a terminal shows: the last may be a frame of the program.
  symbolize::Message cut = message;
  // Nine trace lines and the error place make ten places, and the heading makes eleven lines, so
  // index 10 is the last one.
  cut.trace.assign(9, 0x20);
  std::vector<symbolize::Places> named(10, symbolize::Places{{"g", "/a.cpp:5"}});
  const auto text = lines(symbolize::annotate(cut, named));
  ASSERT_EQ(text.size(), 11u);
  EXPECT_EQ(text[10], "  $00000020  g at /a.cpp:5 (the back-trace was cut off here)");
  // An unknown name at the end reads as the regular start-up code even at full length, without the
  // remark about a cut.
  named[9] = {{"??", "??:0"}};
  EXPECT_EQ(lines(symbolize::annotate(cut, named))[10], "  $00000020  " + startup);
}

// In process: the image reader finds the sections that the plain reading of
// the section table finds, in the programs of the build, with and without
// their debug information.
TEST(Symbolize, ElfReadersAgreeOnBuiltPrograms) {
  if (harness::bundled()) GTEST_SKIP() << "the bundles' fixtures hold no builds without debug information";
  SKIP_ON_TARGET(harness::windows(), "a Windows program is a PE image");
  for (const std::string& program : {harness::program("addpair"), harness::fixture("stops"),
                                     harness::fixture("addpair-nodebug"), harness::fixture("addpair-nolines")}) {
    SCOPED_TRACE(program);
    const std::string bytes = harness::file_bytes(program);
    const auto image = symbolize::read_elf_image(bytes);
    const auto sections = symbolize::read_elf_sections(bytes);
    // Both results are dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(image);
    ASSERT_TRUE(sections);
    EXPECT_EQ(image->sections, *sections);
    EXPECT_FALSE(image->code.empty());
    // Two hexadecimal digits for each byte.
    EXPECT_EQ(image->build_id.size(), 40u) << "a GNU build-id of 20 bytes";
  }
}

// In process: a PE image's base and section names, from a small image laid
// out as the linker lays one out: a short name in place, a long one in the
// string table after the symbols.
class PeBytes {
 public:
  // Lays out a small header area of 0x200 bytes. The magic selects the 64-bit form (0x20B) or the
  // 32-bit form (0x10B), which differ in the processor and in where the base is stored and how
  // wide it is.
  PeBytes(std::uint16_t magic, std::uint64_t base) : bytes_(0x200, '\0') {
    put(0, 2, 0x5A4D);  // "MZ"
    // The four bytes at 0x3C tell where the PE header starts.
    put(0x3C, 4, pe);
    put(pe, 4, 0x4550);                               // "PE\0\0"
    put(pe + 4, 2, magic == 0x20B ? 0x8664 : 0x14C);  // x86-64 or x86
    put(pe + 6, 2, 2);                                // two sections
    put(pe + 12, 4, symbols);
    put(pe + 16, 4, 1);  // one symbol record before the string table
    put(pe + 20, 2, optional_size);
    put(optional, 2, magic);
    // The 64-bit form keeps an eight-byte base at offset 24 of the optional header, the 32-bit
    // form a four-byte one at offset 28.
    if (magic == 0x20B) put(optional + 24, 8, base);
    if (magic == 0x10B) put(optional + 28, 4, base);
    bytes_.replace(sections, 5, ".text");
    // Larger than the size in the file, so the test can tell which of the two bounds the code.
    put(sections + 8, 4, 0x100);        // its size in memory
    put(sections + 12, 4, 0x1000);      // where it lies in the image
    put(sections + 16, 4, 0x80);        // its size in the file
    put(sections + 20, 4, 0x400);       // where it lies in the file
    put(sections + 36, 4, 0x60000020);  // code, executable, readable
    // A slash and a decimal offset into the string table stand for a name longer than the eight
    // bytes a section header has for it. Offset 4 is the first possible one, as the table starts
    // with its own four-byte length.
    bytes_.replace(sections + 40, 2, "/4");
    bytes_.replace(strings + 4, 11, ".debug_info");
  }
  // Writes the lowest byte first, as PE fields are stored: put(0, 2, 0x5A4D) gives 'M' (0x4D) and
  // then 'Z' (0x5A). Nothing checks the range, so at + size must stay within the bytes.
  void put(std::size_t at, int size, std::uint64_t value) {
    for (int i = 0; i < size; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  }
  // A reference, so that a test can overwrite or shorten the image in place.
  std::string& bytes() { return bytes_; }

  // The PE signature and file header take 24 bytes, so the optional header starts at 0x58 and the
  // section table at 0x148. Its two entries of 40 bytes end at 0x198, before the symbols at 0x1A0;
  // one symbol record of 18 bytes puts the string table at 0x1B2.
  static constexpr std::size_t pe = 0x40, optional = pe + 24, optional_size = 0xF0, sections = optional + optional_size,
                               symbols = 0x1A0, strings = symbols + 18;

 private:
  std::string bytes_;
};

TEST(Symbolize, PeImages) {
  // Both bases carry ULL so that the two pairs have the same type, which the braced list needs.
  for (const auto& [magic, base] : {std::pair{0x20B, 0x140000000ULL}, std::pair{0x10B, 0x400000ULL}}) {
    PeBytes image(static_cast<std::uint16_t>(magic), base);
    const auto read = symbolize::read_pe_image(image.bytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->offset_base, base);
    EXPECT_EQ(read->sections, (std::vector<std::string>{".text", ".debug_info"}));
    // The second section carries no code flag, so just .text is listed.
    ASSERT_EQ(read->code.size(), 1u);
    EXPECT_EQ(read->code[0].begin, 0x1000u);
    // The smaller of the two sizes counts: 0x80 bytes in the file against 0x100 in memory, so the
    // code ends at 0x1080.
    EXPECT_EQ(read->code[0].end, 0x1000u + 0x80u) << "as far as the file holds the code";
    EXPECT_EQ(read->code[0].file_offset, 0x400u);
    EXPECT_EQ(read->machine, magic == 0x20B ? 62 : 0);  // EM_X86_64
  }
  struct Broken {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*spoil)(PeBytes&);
  };
  // Each row breaks one thing in an otherwise readable image. The header offset 0xFFFFFFF0 would
  // wrap around in 32-bit sums: adding 24 gives 8. 0xFFFF sections of 40 bytes reach far beyond
  // the 512 bytes there are, and "/999" points past the end as well. The last row cuts the image
  // inside the optional header.
  const std::vector<Broken> table = {
      {"no MZ", [](PeBytes& b) { b.bytes()[0] = 'X'; }},
      {"PE header offset past the end", [](PeBytes& b) { b.put(0x3C, 4, 0xFFFFFFF0); }},
      {"no PE signature", [](PeBytes& b) { b.put(PeBytes::pe, 4, 0); }},
      {"unknown optional header", [](PeBytes& b) { b.put(PeBytes::optional, 2, 0x107); }},
      {"section table past the end", [](PeBytes& b) { b.put(PeBytes::pe + 6, 2, 0xFFFF); }},
      {"long name past the string table", [](PeBytes& b) { b.bytes().replace(PeBytes::sections + 40, 4, "/999"); }},
      {"long name not a number", [](PeBytes& b) { b.bytes().replace(PeBytes::sections + 40, 3, "/4x"); }},
      {"cut short", [](PeBytes& b) { b.bytes().resize(PeBytes::optional + 10); }},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    // A new image for each row, so that the damage of one does not carry over to the next.
    PeBytes image(0x20B, 0x140000000);
    c.spoil(image);
    EXPECT_FALSE(symbolize::read_pe_image(image.bytes()));
  }
}

}  // namespace
