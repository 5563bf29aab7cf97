// SPDX-License-Identifier: 0BSD
#include "symbolizer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>

#include "elf_image.hpp"
#include "elf_sections.hpp"
#include "pe_image.hpp"
#include "regular_file.hpp"

extern char** environ;

namespace symbolize {
namespace {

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

// The addr2line configured (SUITE_ADDR2LINE), or the one CONRT_ADDR2LINE
// names, such as aarch64-linux-gnu-addr2line for a program of another
// processor.
std::string chosen_addr2line() {
  const char* chosen = std::getenv("CONRT_ADDR2LINE");
  return chosen != nullptr && *chosen != 0 ? chosen : SUITE_ADDR2LINE;
}

// The most addresses asked of one addr2line, so that its argument list
// stays short whatever the message holds; a message has 258 at most.
constexpr std::size_t batch_size = 256;
// The most addr2line may print for one batch, and on standard error.
constexpr std::size_t most_answer = std::size_t{16} << 20;
constexpr std::size_t most_complaint = 4096;

// How long one addr2line may take: far more than it takes on any program.
constexpr int patience_ms = 60000;

enum class Drained { ended, overflowed, timed_out };

// Reads the two pipes until both end, until standard output holds more than
// it may, or until the patience is spent.
Drained drain(int out, int err, std::string* answer, std::string* complaint) {
  pollfd pipes[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* into[2] = {answer, complaint};
  const std::size_t most[2] = {most_answer, most_complaint};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  char chunk[1 << 16];
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Drained::timed_out;
    const int ready = poll(pipes, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      const ssize_t got = read(pipes[i].fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        pipes[i].fd = -1;
        continue;
      }
      into[i]->append(chunk, static_cast<std::size_t>(got));
      if (into[i]->size() <= most[i]) continue;
      if (i == 0) return Drained::overflowed;
      into[i]->resize(most[i]);
    }
  }
  return Drained::ended;
}

// Runs addr2line on `addresses` (offsets from `base`), appending what it
// printed on standard output to `answer`. Returns "" or one line saying why
// it could not be started, or how it failed. The arguments are a vector (no
// shell) of the file's name and numbers formatted here.
std::string run_addr2line_once(const std::string& addr2line, const std::string& file, std::uint64_t base,
                               const std::uint32_t* addresses, std::size_t count, std::string* answer) {
  std::vector<std::string> args = {addr2line, "-a", "-f", "-C", "-i", "-e", file};
  for (std::size_t i = 0; i < count; ++i) args.push_back(hex_argument(base, addresses[i]));
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return "cannot run " + addr2line + ": " + std::strerror(errno);
  if (pipe2(err, O_CLOEXEC) != 0) {
    const int error = errno;
    close(out[0]), close(out[1]);
    return "cannot run " + addr2line + ": " + std::strerror(error);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, addr2line.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]), close(err[1]);
  if (failed != 0) {
    close(out[0]), close(err[0]);
    return "cannot run " + addr2line + ": " + std::strerror(failed) +
           (failed == ENOENT ? " (addr2line comes with binutils)" : "");
  }
  std::string printed, complaint;
  const Drained drained = drain(out[0], err[0], &printed, &complaint);
  if (drained != Drained::ended) kill(pid, SIGKILL);
  close(out[0]), close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (drained == Drained::overflowed)
    return addr2line + " printed more than " + std::to_string(most_answer >> 20) + " MiB";
  if (drained == Drained::timed_out)
    return addr2line + " gave no answer in " + std::to_string(patience_ms / 1000) + " s";
  const std::string said = complaint.empty() ? "" : ": " + complaint.substr(0, complaint.find('\n'));
  if (WIFSIGNALED(status)) return addr2line + " was killed by signal " + std::to_string(WTERMSIG(status)) + said;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return addr2line + " failed with exit status " + std::to_string(WEXITSTATUS(status)) + said;
  *answer += printed;
  return "";
}

// addr2line's answer on all of `addresses`, asked in batches.
std::string run_addr2line(const std::string& file, std::uint64_t base, const std::vector<std::uint32_t>& addresses,
                          std::string* answer) {
  const std::string addr2line = chosen_addr2line();
  for (std::size_t from = 0; from < addresses.size(); from += batch_size) {
    const std::size_t count = std::min(batch_size, addresses.size() - from);
    std::string problem = run_addr2line_once(addr2line, file, base, addresses.data() + from, count, answer);
    if (!problem.empty()) return problem;
  }
  return "";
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

// Every address looked up but main's return (the last, in the C library)
// lies in the program's code. `shown` holds the message's addresses,
// `asked` those looked up (lookups()).
std::string check_in_code(const std::string& program, const ElfImage& image, const std::vector<std::uint32_t>& shown,
                          const std::vector<std::uint32_t>& asked) {
  for (std::size_t i = 0; i + 1 < asked.size(); ++i)
    if (!in_code(image, asked[i]))
      return "address " + address_text(shown[i]) + " does not lie in the code of " + program +
             ": the message comes from another program or another build of it";
  return "";
}

// Each of those that is a return address follows a call (the error place of
// a check is the return address of its stop's call; a processor fault's
// place is the faulting instruction itself and is not looked at).
std::string check_after_calls(const std::string& program, std::string_view bytes, const ElfImage& image,
                              const Message& message, const std::vector<std::uint32_t>& shown) {
  for (std::size_t i = is_fault(message.number) ? 1 : 0; i + 1 < shown.size(); ++i)
    if (!follows_call(bytes, image, shown[i]))
      return "address " + address_text(shown[i]) + " in " + program +
             " follows no call: the message comes from another program or another build of it";
  return "";
}

// ... and addr2line names a function of the program at each of them.
std::string check_named(const std::string& program, const std::vector<std::uint32_t>& shown,
                        const std::vector<Places>& places) {
  for (std::size_t i = 0; i + 1 < shown.size(); ++i)
    if (i >= places.size() || places[i].empty() || places[i].front().function == "??")
      return "no function of " + program + " at " + address_text(shown[i]) +
             ": the message comes from another build of it";
  return "";
}

// A source place with its line: "<file>:<number>", the number not 0.
bool has_line(const Place& place) {
  const std::size_t colon = place.file_line.rfind(':');
  if (colon == std::string::npos || colon + 1 == place.file_line.size()) return false;
  const std::string_view number = std::string_view(place.file_line).substr(colon + 1);
  return number.find_first_not_of("0123456789") == std::string_view::npos &&
         number.find_first_not_of('0') != std::string_view::npos;
}

// Some address of the program has a source line. A program built without -g
// carries the debug information of the runtime it links, and its functions
// are named from its symbols, but none of its own addresses has a line.
std::string check_lines(const std::string& program, const std::vector<Places>& places) {
  for (std::size_t i = 0; i + 1 < places.size(); ++i)
    for (const Place& place : places[i])
      if (has_line(place)) return "";
  return program +
         "'s own code has no line information (it was built without -g): only a build with -g (RelWithDebInfo or "
         "Debug) can be symbolized";
}

// The debug file of `program`, whose image is `image` (see debug_file_for).
std::string debug_file_of(const std::string& program, const std::optional<ElfImage>& image, std::string* problem) {
  if (!image) {
    *problem = program + " is neither an ELF program nor a PE image";
    return "";
  }
  if (has_debug_info(image->sections)) return program;
  std::string unusable;
  for (const std::string& candidate : debug_file_candidates(program, *image)) {
    if (!exists(candidate)) continue;
    std::string debug_bytes;
    const std::string unread = read_regular_file(candidate, &debug_bytes);
    if (!unread.empty()) {
      if (unusable.empty()) unusable = unread;
      continue;
    }
    const auto debug = read_elf_image(debug_bytes);
    if (!debug || !has_debug_info(debug->sections)) continue;
    if (debug->build_id != image->build_id) {
      unusable = candidate + " belongs to another build (build-id " + debug->build_id + ", the program's " +
                 image->build_id + ")";
      continue;
    }
    return candidate;
  }
  *problem = program + " has no debug information, in itself or in a separate debug file";
  *problem +=
      unusable.empty() ? ": only a build with -g (RelWithDebInfo or Debug) can be symbolized" : " (" + unusable + ")";
  return "";
}

std::optional<ElfImage> image_of(const std::string& program, std::string* problem, std::string* kept = nullptr) {
  std::string bytes;
  *problem = read_regular_file(program, &bytes);
  if (!problem->empty()) return std::nullopt;
  auto image = read_elf_image(bytes);
  if (!image) image = read_pe_image(bytes);  // a Windows program
  if (kept) *kept = std::move(bytes);
  return image;
}

std::string symbolize_checked(const std::string& program, std::string_view output, Symbolized* named) {
  std::string problem, bytes;
  const auto image = image_of(program, &problem, &bytes);
  if (!problem.empty()) return problem;
  const std::string debug_file = debug_file_of(program, image, &problem);
  if (debug_file.empty()) return problem;

  Symbolized result;
  problem = parse_message(output, &result.message);
  if (!problem.empty()) return "not a run-time error message: " + problem;
  const std::vector<std::uint32_t> shown = addresses(result.message), asked = lookups(result.message);
  problem = check_in_code(program, *image, shown, asked);
  if (problem.empty()) problem = check_after_calls(program, bytes, *image, result.message, shown);
  if (!problem.empty()) return problem;

  std::string answer;
  problem = run_addr2line(debug_file, image->offset_base, asked, &answer);
  if (!problem.empty()) return problem;
  result.places = parse_places(answer);
  if (result.places.size() != asked.size())
    return chosen_addr2line() + " answered " + std::to_string(result.places.size()) + " of the " +
           std::to_string(asked.size()) + " addresses asked";
  // Lines first: a program built without -g may have no symbols either (a
  // PE image's functions are named from its debug information alone), and
  // the lack of lines is then the cause to name.
  problem = check_lines(program, result.places);
  if (problem.empty()) problem = check_named(program, shown, result.places);
  if (!problem.empty()) return problem;
  result.text = annotate(result.message, result.places);
  *named = result;
  return "";
}

}  // namespace

std::string debug_file_for(const std::string& program, std::string* problem) {
  problem->clear();
  const auto image = image_of(program, problem);
  return problem->empty() ? debug_file_of(program, image, problem) : "";
}

// Whatever the files hold, a failure is one line: the judge that calls this
// gives its verdict all the same.
std::string symbolize_output(const std::string& program, std::string_view output, Symbolized* named) {
  try {
    return symbolize_checked(program, output, named);
  } catch (const std::bad_alloc&) {
    return "out of memory while symbolizing " + program;
  } catch (const std::exception& error) {
    return "cannot symbolize " + program + ": " + error.what();
  }
}

}  // namespace symbolize
