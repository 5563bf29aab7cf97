// SPDX-License-Identifier: 0BSD
// The driver of a fuzz target built without libFuzzer (any compiler): runs
// the target on every file named (a directory: on each file in it), then on
// -runs=N inputs made from those by a fixed sequence of random mutations.
// The same arguments always run the same inputs. A difference aborts inside
// the target; the input it was on is then kept as ./failed-input.
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t longest = 4096;  // as libFuzzer's default longest input

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void add_seeds(const char* argument, std::vector<std::string>& seeds) {
  const std::filesystem::path path(argument);
  if (std::filesystem::is_directory(path)) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (const auto& file : files) seeds.push_back(contents(file));
  } else if (std::filesystem::is_regular_file(path)) {
    seeds.push_back(contents(path));
  } else {
    std::fprintf(stderr, "fuzz: no such file or directory: %s\n", argument);
    std::exit(2);
  }
}

// Bytes the mutations insert: digits, signs, prefixes, blanks, and the
// bytes next to them.
constexpr char interesting[] = "0123456789+-xX$%&abcdefABCDEFg \t\n\v\f\r/:@\x80\xff";

std::string mutated(const std::vector<std::string>& seeds, std::mt19937_64& random) {
  std::string s = seeds.empty() ? std::string() : seeds[random() % seeds.size()];
  const int steps = 1 + static_cast<int>(random() % 6);
  for (int step = 0; step < steps; ++step) {
    const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
    switch (random() % 7) {
      case 0:
        if (at < s.size()) s[at] = static_cast<char>(random());
        break;
      case 1:
        if (at < s.size()) s[at] = interesting[random() % (sizeof interesting - 1)];
        break;
      case 2: s.insert(at, 1, interesting[random() % (sizeof interesting - 1)]); break;
      case 3:
        if (at < s.size()) s.erase(at, 1 + random() % 4);
        break;
      case 4: s.insert(at, std::string(1 + random() % 40, interesting[random() % 10])); break;
      case 5:
        if (at < s.size()) s.insert(at, s.substr(at, 1 + random() % 16));
        break;
      default:
        if (!seeds.empty()) {
          const std::string& other = seeds[random() % seeds.size()];
          const std::size_t from = other.empty() ? 0 : random() % other.size();
          s.insert(at, other.substr(from, random() % 32));
        }
    }
  }
  if (s.size() > longest) s.resize(longest);
  return s;
}

// The input being run, for the abort handler.
const std::uint8_t* running = nullptr;
std::size_t running_size = 0;

extern "C" void keep_input(int signal) {
  const int fd = open("failed-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    for (std::size_t at = 0; at < running_size;) {
      const ssize_t wrote = write(fd, running + at, running_size - at);
      if (wrote <= 0) break;
      at += static_cast<std::size_t>(wrote);
    }
    close(fd);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void run(const std::string& input) {
  // Copied to memory of exactly its size, so that a read past the end is a
  // finding of the address sanitizer.
  std::vector<std::uint8_t> bytes(input.begin(), input.end());
  running = bytes.data(), running_size = bytes.size();
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 0;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-runs=", 6) == 0) {
      runs = std::strtol(argv[i] + 6, nullptr, 10);
    } else {
      add_seeds(argv[i], seeds);
    }
  }
  std::signal(SIGABRT, keep_input);
  for (const std::string& seed : seeds) run(seed);
  std::mt19937_64 random(20261220);
  for (long r = 0; r < runs; ++r) run(mutated(seeds, random));
  std::printf("%zu seeds and %ld mutated inputs agree\n", seeds.size(), runs);
  return 0;
}
