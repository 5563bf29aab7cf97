#include "process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

namespace judge {
namespace {

struct StatLine {
  pid_t parent = 0;
  long resident_pages = 0;
};

// The parent and the resident pages of `pid` from /proc/<pid>/stat: after
// the command name in parentheses (which may hold any byte, so the last ')'
// ends it) come the state, the parent, and 20 fields on the resident pages.
bool read_stat(const char* pid, StatLine* stat) {
  char path[300];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  const char* field = std::strrchr(text, ')');
  if (field == nullptr) return false;
  // Fields after the name, counted from 0: 0 state, 1 parent, 21 resident pages.
  for (int index = 0; index <= 21; ++index) {
    while (*field == ' ' || *field == ')') ++field;
    if (*field == '\0') return false;
    if (index == 1) stat->parent = static_cast<pid_t>(std::atol(field));
    if (index == 21) stat->resident_pages = std::atol(field);
    while (*field != ' ' && *field != '\0') ++field;
  }
  return true;
}

bool is_pid(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

}  // namespace

std::vector<Process> descendants(pid_t root, const std::vector<pid_t>& spared) {
  std::multimap<pid_t, Process> children;  // by parent
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return {};
  static const long page_kib = std::max(1L, sysconf(_SC_PAGESIZE) / 1024);
  while (const dirent* entry = readdir(proc)) {
    StatLine stat;
    if (!is_pid(entry->d_name) || !read_stat(entry->d_name, &stat)) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
    children.emplace(stat.parent, Process{pid, stat.resident_pages * page_kib});
  }
  closedir(proc);
  std::vector<Process> found;
  std::vector<pid_t> parents = {root};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    const auto range = children.equal_range(parent);
    for (auto it = range.first; it != range.second; ++it) {
      if (std::find(spared.begin(), spared.end(), it->second.pid) != spared.end()) continue;
      found.push_back(it->second);
      parents.push_back(it->second.pid);
    }
  }
  return found;
}

long resident_kib(const std::vector<Process>& processes) {
  long sum = 0;
  for (const Process& process : processes) sum += process.resident_kib;
  return sum;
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
