// SPDX-License-Identifier: 0BSD
// The platform the programs under test are built for, and how they start on
// this machine. A build describes its own target in <build>/target.tsv; with
// SUITE_TARGET_BUILD naming another build folder (a cross build), the suite
// runs that build's programs, fixtures and bundles, through its emulator.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace harness {

struct Target {
  std::string build;                  // the cross build folder; "" for this build itself
  std::string platform;               // linux-x86_64, linux-arm64, linux-s390x, windows-x86_64
  std::vector<std::string> emulator;  // what starts the target's programs here; empty when native
  std::string addr2line;              // the binutils addr2line that reads the target's programs
  std::string objcopy;                // the binutils objcopy that writes them
  std::string executable_suffix;      // ".exe" on Windows, else ""
};

const Target& target();

// True when the programs under test run under an emulator (qemu-user, wine).
bool emulated();
// True when they are Windows programs.
bool windows();
// "<platform> under <emulator>": what a skip message names.
std::string emulated_platform();

// The path of the table `file` (programs.tsv, fixtures.tsv) of the build
// under test: the target build's, else `own` (this build's).
std::string target_table(std::string_view file, const std::string& own);
// The folder the one-file bundles (or their fixtures, `sub` "fixtures/bin")
// are compiled into in the target build; "" when there is no target build.
std::string target_bundle_dir(std::string_view sub);

// The arguments that start `path` on this machine: the emulator's first when
// the file belongs to the target build (programs, fixtures, bundles), else
// `path` alone (this build's own tools).
std::vector<std::string> start_command(const std::string& path);

// False where the processor's integer division by zero gives a value and
// raises no fault (AArch64's divide instructions give 0).
bool integer_division_traps();

// What wine cannot give a Windows program, for the tests that need it.
inline constexpr const char* terminal_under_wine =
    "wine makes a pseudo-terminal a console of its own, and writes its own escape sequences (the cursor "
    "hidden and shown) around the program's output";
inline constexpr const char* failing_calls_beneath_the_hook =
    "the program writes through the C library's streams, beneath the platform layer's failing-call hook, "
    "and wine makes its calls on descriptors of its own, which the seccomp filter on 0 and 1 never sees";
inline constexpr const char* file_size_limit_under_wine =
    "a file-size limit (RLIMIT_FSIZE) ends wine itself with SIGXFSZ; no Windows program meets one";

inline constexpr const char* signals_on_windows =
    "a Windows program sends itself no POSIX signals, and wine ends none by one";

// Why conrt-judge's own runs cannot be tested under an emulator.
inline constexpr const char* judge_under_emulator =
    "conrt-judge starts each program itself, under its own limits, with no emulator before it";

// Why the symbolizer cannot tell another program's message on this target.
inline constexpr const char* calls_read_on_x86_64_only =
    "the symbolizer tells another program's message by the call instruction before each address, which it "
    "reads on x86-64 only";

// Why a run under an address-space limit cannot be tested under an emulator.
inline constexpr const char* address_space_under_emulator =
    "an address-space limit (RLIMIT_AS) binds the emulator, which reserves the target's address space "
    "itself, before the program's first instruction";

// Why the symbolizer's separate debug files are not tested on Windows.
inline constexpr const char* separate_debug_files_elf_only =
    "the symbolizer finds separate debug files by an ELF program's build-id or .gnu_debuglink; a Windows "
    "image is named from the DWARF it carries itself";

// The name of the program at `path`: its file name without the target's
// executable suffix.
std::string program_name(const std::string& path);

// The one knob of the suite's length under an emulator, where each run costs
// tens of times more: of `count` alike cases (random rounds, positions), the
// one at `index` runs natively always, and under an emulator when it is among
// the first or last `stride` or a multiple of `stride` (SUITE_EMULATED_STRIDE,
// default 8; 1 runs them all).
bool kept_under_emulator(int index, int count);

// Whether `path` is a plain program of the suite (not on conrt) built for
// Windows: its standard output and error are then text streams, with CR LF
// for each LF.
bool text_mode_output(const std::string& path);
// Windows' text-mode output turned back into the bytes written: the CR before
// each LF is taken away. False in `*exact` when some LF had no CR before it
// (the output was not a text-mode image).
std::string written_bytes(const std::string& text_mode, bool* exact);

}  // namespace harness

// Skips the current test when `condition` holds for the target; `why` says
// what the target or its emulator cannot give.
#define SKIP_ON_TARGET(condition, why)                                              \
  do {                                                                              \
    if (condition) GTEST_SKIP() << ::harness::emulated_platform() << ": " << (why); \
  } while (0)

// Where the programs run under an emulator (qemu-user, wine).
#define SKIP_WHEN_EMULATED(why) SKIP_ON_TARGET(::harness::emulated(), why)
