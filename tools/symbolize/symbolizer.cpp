#include "symbolizer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "elf_image.hpp"
#include "elf_sections.hpp"
#include "pe_image.hpp"

extern char** environ;

namespace symbolize {
namespace {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The address addr2line takes for the offset `address` of the message.
std::string hex_argument(std::uint64_t base, std::uint32_t address) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(base + address));
  return text;
}

std::string address_text(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", address);
  return text;
}

// Runs addr2line on `addresses` (offsets from `base`) and returns what it
// printed on standard output; nullopt when it could not be started or
// failed. The arguments are a vector (no shell) of the file's name and
// numbers formatted here.
std::optional<std::string> run_addr2line(const std::string& file, std::uint64_t base,
                                         const std::vector<std::uint32_t>& addresses) {
  // The addr2line configured (SUITE_ADDR2LINE), or the one CONRT_ADDR2LINE
  // names, such as aarch64-linux-gnu-addr2line for a program of another
  // processor.
  const char* chosen = std::getenv("CONRT_ADDR2LINE");
  const std::string addr2line = chosen != nullptr && *chosen != 0 ? chosen : SUITE_ADDR2LINE;
  std::vector<std::string> args = {addr2line, "-a", "-f", "-C", "-i", "-e", file};
  for (std::uint32_t address : addresses) args.push_back(hex_argument(base, address));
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

// The places where a separate debug file of `image` may lie, in the order
// they are tried.
std::vector<std::string> debug_file_candidates(const std::string& program, const ElfImage& image) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path folder = fs::absolute(program, ignored).parent_path();
  std::vector<std::string> candidates;
  if (image.build_id.size() > 2) {
    const std::string tail = ".build-id/" + image.build_id.substr(0, 2) + "/" + image.build_id.substr(2) + ".debug";
    candidates.push_back((folder.parent_path() / "lib/debug" / tail).string());
    candidates.push_back("/usr/lib/debug/" + tail);
  }
  if (!image.debug_link.empty() && image.debug_link.find('/') == std::string::npos) {
    candidates.push_back((folder / image.debug_link).string());
    candidates.push_back((folder / ".debug" / image.debug_link).string());
    candidates.push_back("/usr/lib/debug" + folder.string() + "/" + image.debug_link);
  }
  return candidates;
}

// Every address but main's return (the last, in the C library) lies in the
// program's code.
std::string check_in_code(const std::string& program, const ElfImage& image, const std::vector<std::uint32_t>& asked) {
  for (std::size_t i = 0; i + 1 < asked.size(); ++i)
    if (!in_code(image, asked[i]))
      return "address " + address_text(asked[i] + 1u) + " does not lie in the code of " + program +
             ": the message comes from another program or another build of it";
  return "";
}

// Each of those addresses follows a call, as a return address does (the error
// place of a check is the return address of its stop's call; a processor
// fault's place is the faulting instruction itself and is not looked at).
std::string check_after_calls(const std::string& program, std::string_view bytes, const ElfImage& image,
                              const Message& message, const std::vector<std::uint32_t>& asked) {
  const bool fault = message.number == 200 || message.number == 202 || message.number == 216;
  for (std::size_t i = fault ? 1 : 0; i + 1 < asked.size(); ++i)
    if (!follows_call(bytes, image, asked[i] + 1u))
      return "address " + address_text(asked[i] + 1u) + " in " + program +
             " follows no call: the message comes from another program or another build of it";
  return "";
}

// ... and addr2line names a function of the program at each of them.
std::string check_named(const std::string& program, const std::vector<std::uint32_t>& asked,
                        const std::vector<Places>& places) {
  for (std::size_t i = 0; i + 1 < asked.size(); ++i)
    if (i >= places.size() || places[i].empty() || places[i].front().function == "??")
      return "no function of " + program + " at " + address_text(asked[i] + 1u) +
             ": the message comes from another build of it";
  return "";
}

// The debug file of `program`, whose image is `image` (see debug_file_for).
std::string debug_file_of(const std::string& program, const std::optional<ElfImage>& image, std::string* problem) {
  if (!image) {
    *problem = program + " is neither an ELF program nor a PE image";
    return "";
  }
  if (has_debug_info(image->sections)) return program;
  std::string mismatch;
  for (const std::string& candidate : debug_file_candidates(program, *image)) {
    const auto debug_bytes = read_file(candidate);
    if (!debug_bytes) continue;
    const auto debug = read_elf_image(*debug_bytes);
    if (!debug || !has_debug_info(debug->sections)) continue;
    if (debug->build_id != image->build_id) {
      mismatch = candidate + " belongs to another build (build-id " + debug->build_id + ", the program's " +
                 image->build_id + ")";
      continue;
    }
    return candidate;
  }
  *problem = !mismatch.empty() ? mismatch
                               : program +
                                     " has no debug information, in itself or in a separate debug file: only a "
                                     "build with -g (RelWithDebInfo or Debug) can be symbolized";
  return "";
}

std::optional<ElfImage> image_of(const std::string& program, std::string* problem, std::string* kept = nullptr) {
  auto bytes = read_file(program);
  if (!bytes) {
    *problem = "cannot read " + program;
    return std::nullopt;
  }
  auto image = read_elf_image(*bytes);
  if (!image) image = read_pe_image(*bytes);  // a Windows program
  if (kept) *kept = std::move(*bytes);
  return image;
}

}  // namespace

std::string debug_file_for(const std::string& program, std::string* problem) {
  problem->clear();
  const auto image = image_of(program, problem);
  return problem->empty() ? debug_file_of(program, image, problem) : "";
}

std::string symbolize_output(const std::string& program, std::string_view output, Symbolized* named) {
  std::string problem, bytes;
  const auto image = image_of(program, &problem, &bytes);
  if (!problem.empty()) return problem;
  const std::string debug_file = debug_file_of(program, image, &problem);
  if (debug_file.empty()) return problem;

  Symbolized result;
  problem = parse_message(output, &result.message);
  if (!problem.empty()) return "not a run-time error message: " + problem;
  const std::vector<std::uint32_t> asked = lookups(result.message);
  problem = check_in_code(program, *image, asked);
  if (problem.empty()) problem = check_after_calls(program, bytes, *image, result.message, asked);
  if (!problem.empty()) return problem;

  const auto answer = run_addr2line(debug_file, image->offset_base, asked);
  if (!answer) return "cannot run addr2line (it comes with binutils)";
  result.places = parse_places(*answer);
  problem = check_named(program, asked, result.places);
  if (!problem.empty()) return problem;
  result.text = annotate(result.message, result.places);
  *named = result;
  return "";
}

}  // namespace symbolize
