// SPDX-License-Identifier: 0BSD
#include "target.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "manifest.hpp"

namespace harness {

namespace {

std::string target_build() {
  const char* dir = std::getenv("SUITE_TARGET_BUILD");
  return dir == nullptr ? "" : dir;
}

Target read_target() {
  Target t;
  t.build = target_build();
  const std::string path = t.build.empty() ? std::string(SUITE_TARGET_FACTS) : t.build + "/target.tsv";
  std::ifstream file(path);
  if (!file) throw std::runtime_error("no target facts " + path + ": configure that build first");
  std::string line;
  while (std::getline(file, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string fact = line.substr(0, tab), value = line.substr(tab + 1);
    if (fact == "platform") t.platform = value;
    // Repeated emulator lines add up, in file order, to one command; for the other facts the last
    // line wins.
    if (fact == "emulator") t.emulator.push_back(value);
    if (fact == "addr2line") t.addr2line = value;
    if (fact == "objcopy") t.objcopy = value;
    if (fact == "executable_suffix") t.executable_suffix = value == "-" ? "" : value;
  }
  if (t.addr2line.empty()) t.addr2line = "addr2line";
  if (t.objcopy.empty()) t.objcopy = "objcopy";
  return t;
}

}  // namespace

const Target& target() {
  // Read on first use and kept, so later changes to the environment are not seen. If reading
  // throws, the next call tries again.
  static const Target t = read_target();
  return t;
}

bool emulated() { return !target().emulator.empty(); }

bool windows() { return target().platform.starts_with("windows"); }

bool integer_division_traps() { return target().platform != "linux-arm64"; }

// With stride 8 and count 100, an emulator runs 0 to 7, 92 to 99 and the multiples 8 to 88 between
// them: 27 of 100 cases. A count of 16 or less runs whole.
bool kept_under_emulator(int index, int count) {
  if (!emulated()) return true;
  static const int stride = [] {
    const char* given = std::getenv("SUITE_EMULATED_STRIDE");
    const int value = given == nullptr ? 8 : std::atoi(given);
    // atoi gives 0 for text that is no number; raising it to 1 keeps the modulo below from
    // dividing by zero.
    return value < 1 ? 1 : value;
  }();
  return index < stride || index >= count - stride || index % stride == 0;
}

std::string emulated_platform() {
  const Target& t = target();
  if (t.emulator.empty()) return t.platform;
  // The emulator's own name: its first argument after any "env NAME=value".
  for (const auto& arg : t.emulator) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole argument is the
    // name. From env, A=1, /usr/bin/wine the result ends in "under wine".
    const std::string name = arg.substr(arg.rfind('/') + 1);
    if (name != "env" && name.find('=') == std::string::npos) return t.platform + " under " + name;
  }
  return t.platform;
}

std::string target_table(std::string_view file, const std::string& own) {
  const Target& t = target();
  return t.build.empty() ? own : t.build + "/" + std::string(file);
}

std::string target_bundle_dir(std::string_view sub) {
  const Target& t = target();
  return t.build.empty() ? "" : t.build + "/bundle/" + std::string(sub);
}

std::vector<std::string> start_command(const std::string& path) {
  const Target& t = target();
  std::vector<std::string> command;
  // The added slash keeps a sibling folder out: with build /b/arm, the path /b/arm2/x gets no
  // emulator.
  const bool own_tool = !t.build.empty() && !path.starts_with(t.build + "/");
  if (!own_tool) command = t.emulator;
  command.push_back(path);
  return command;
}

std::string program_name(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  const std::string& suffix = target().executable_suffix;
  if (!suffix.empty() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

bool text_mode_output(const std::string& path) {
  // A command of one element has no emulator before it, so its output is taken as it stands.
  if (!windows() || start_command(path).size() == 1) return false;
  const std::string name = program_name(path);
  for (const auto& p : suite_programs())
    if (p.name == name) return !p.checked;
  return false;  // a fixture: every one runs on conrt
}

std::string written_bytes(const std::string& text_mode, bool* exact) {
  std::string bytes;
  bytes.reserve(text_mode.size());
  *exact = true;
  for (std::size_t i = 0; i < text_mode.size(); ++i) {
    if (text_mode[i] == '\n') {
      // bytes already ends with the character before this LF. Just one CR is removed, so CR CR LF
      // becomes CR LF.
      if (bytes.empty() || bytes.back() != '\r') {
        *exact = false;
      } else {
        bytes.pop_back();
      }
    }
    bytes.push_back(text_mode[i]);
  }
  return bytes;
}

}  // namespace harness
