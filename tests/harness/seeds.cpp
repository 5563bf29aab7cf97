// SPDX-License-Identifier: 0BSD
#include "seeds.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "target.hpp"

namespace harness::seeds {

std::string directory() {
  const char* dir = std::getenv("SUITE_SEED_DIR");
  return dir == nullptr ? "" : dir;
}

// Equal inputs to one program give the same file name, so a repeated run rewrites its seed instead
// of adding another.
void keep(const std::string& path, std::string_view input) {
  const std::string dir = directory();
  if (dir.empty()) return;
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a: equal inputs share one file
  for (unsigned char c : input) hash = (hash ^ c) * 1099511628211u;
  const std::string folder = dir + "/" + program_name(path);
  // mkdir makes one level at a time, so dir comes before the program's folder. Its result is not
  // read: for a folder that exists it just fails.
  mkdir(dir.c_str(), 0755);
  mkdir(folder.c_str(), 0755);
  char name[32];
  // Slash, 16 zero-padded digits and the terminating zero take 18 of the 32 bytes.
  std::snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(hash));
  if (FILE* file = std::fopen((folder + name).c_str(), "wb")) {
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
  }
}

}  // namespace harness::seeds
