// SPDX-License-Identifier: 0BSD
#include "process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace judge {
namespace {

// The start of a file of /proc, up to `size` - 1 bytes, as a C string.
bool read_proc(const char* path, char* text, std::size_t size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = read(fd, text, size - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  return true;
}

// The parent of `pid` from /proc/<pid>/stat: after the command name in
// parentheses (which may hold any byte, so the last ')' ends it) come the
// state and the parent. 0 when it cannot be read.
pid_t parent_of(const char* pid) {
  char path[300], text[1024];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  if (!read_proc(path, text, sizeof text)) return 0;
  const char* after_name = std::strrchr(text, ')');
  if (after_name == nullptr) return 0;
  char state = 0;
  long parent = 0;
  return std::sscanf(after_name + 1, " %c %ld", &state, &parent) == 2 ? static_cast<pid_t>(parent) : 0;
}

bool is_pid(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// The value of the line "<key>:  <n> kB" of a /proc status text, 0 if none.
long status_kib(const char* text, const char* key) {
  const char* line = std::strstr(text, key);
  return line == nullptr ? 0 : std::atol(line + std::strlen(key));
}

}  // namespace

std::vector<Process> descendants(pid_t root, const std::vector<pid_t>& spared) {
  std::multimap<pid_t, pid_t> children;  // by parent
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return {};
  while (const dirent* entry = readdir(proc)) {
    if (!is_pid(entry->d_name)) continue;
    const pid_t parent = parent_of(entry->d_name);
    if (parent != 0) children.emplace(parent, static_cast<pid_t>(std::atol(entry->d_name)));
  }
  closedir(proc);
  std::vector<Process> found;
  std::vector<pid_t> parents = {root};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    const auto range = children.equal_range(parent);
    for (auto it = range.first; it != range.second; ++it) {
      if (std::find(spared.begin(), spared.end(), it->second) != spared.end()) continue;
      found.push_back({it->second});
      parents.push_back(it->second);
    }
  }
  return found;
}

long tree_memory_kib(const std::vector<Process>& processes) {
  long own = 0, files = 0;
  for (const Process& process : processes) {
    char path[64], text[4096];
    std::snprintf(path, sizeof path, "/proc/%ld/status", static_cast<long>(process.pid));
    if (!read_proc(path, text, sizeof text)) continue;
    own += status_kib(text, "RssAnon:") + status_kib(text, "RssShmem:");
    files = std::max(files, status_kib(text, "RssFile:"));
  }
  return own + files;
}

long image_peak_kib() {
  char text[4096];
  return read_proc("/proc/self/status", text, sizeof text) ? status_kib(text, "VmHWM:") : 0;
}

bool end_descendants(const std::vector<pid_t>& spared, int patience_ms) {
  const auto give_up_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  for (;;) {
    const std::vector<Process> found = descendants(getpid(), spared);
    if (found.empty()) return true;
    for (const Process& process : found) kill(process.pid, SIGKILL);
    // Those that are this process's children are reaped here; the others
    // become its children when their parents have died, and are reaped on
    // a later round.
    for (const Process& process : found) waitpid(process.pid, nullptr, WNOHANG);
    if (std::chrono::steady_clock::now() > give_up_at) return false;
    const timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

bool become_reaper() { return prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0; }

}  // namespace judge
