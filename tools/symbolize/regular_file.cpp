// SPDX-License-Identifier: 0BSD
#include "regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace symbolize {
namespace {

std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return S_ISREG(mode) ? "" : "not a regular file";
}

std::string cannot_read(const std::string& path, const std::string& why) { return "cannot read " + path + ": " + why; }

// One read, again after an interruption.
ssize_t read_some(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

std::string size_text(std::uint64_t bytes) {
  if (bytes >= (std::uint64_t{1} << 30) && bytes % (std::uint64_t{1} << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string read_regular_file(const std::string& path, std::string* contents, std::uint64_t limit) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return cannot_read(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return cannot_read(path, "it is " + kind_of(info.st_mode));
  // Not blocking, and looked at again once open: the name may have been
  // given to something else in between.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannot_read(path, std::strerror(errno));
  std::string problem;
  if (fstat(fd, &info) != 0) {
    problem = cannot_read(path, std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    problem = cannot_read(path, "it is " + kind_of(info.st_mode));
  } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
    problem = cannot_read(path, "it is larger than " + size_text(limit));
  }
  std::string bytes;
  if (problem.empty()) bytes.reserve(static_cast<std::size_t>(info.st_size));
  // Read to its end, which may come later than its size said: a file that
  // grows meanwhile is still read no further than the limit.
  char chunk[1 << 16];
  while (problem.empty()) {
    const ssize_t got = read_some(fd, chunk, sizeof chunk);
    if (got < 0) {
      problem = cannot_read(path, std::strerror(errno));
    } else if (got == 0) {
      break;
    } else if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      problem = cannot_read(path, "it is larger than " + size_text(limit));
    } else {
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  if (problem.empty()) *contents = std::move(bytes);
  return problem;
}

}  // namespace symbolize
