// SPDX-License-Identifier: 0BSD
// sortdown's scanner against the C library's own "%lli" conversion followed
// by a 32-bit range check: the shared reference of the scanner's tests and
// its fuzz target. No test framework here; callers compare what the
// functions return.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scan.hpp"

namespace oracles {

// One read's outcome: the value (when it succeeded) and where it stopped.
struct ScanOutcome {
  bool ok;
  std::int32_t value;
  std::uint64_t stop;
  bool operator==(const ScanOutcome&) const = default;
};

inline std::string show(const std::vector<ScanOutcome>& reads) {
  std::string s;
  for (const auto& r : reads)
    s += (r.ok ? std::to_string(r.value) : std::string("fail")) + "@" + std::to_string(r.stop) + " ";
  return s;
}

// Reads from a Scanner over `source` until the first failure (that one
// included), or until more reads than `most_reads` succeeded: a read that
// takes nothing would otherwise never end.
template <std::size_t size, class Source>
std::vector<ScanOutcome> scan_all(Source source, std::size_t most_reads) {
  auto scanner = std::make_unique<sortdown::Scanner<Source, size>>(source);
  std::vector<ScanOutcome> reads;
  for (;;) {
    std::int32_t v = -7;
    const bool ok = scanner->read(v);
    reads.push_back({ok, ok ? v : 0, scanner->consumed()});
    if (!ok || reads.size() > most_reads) return reads;
  }
}

// The library's reading of the same text: "%lli" on a stream over it, a
// value outside 32 bits taken as a failure. Empty when the stream could not
// be opened.
inline std::vector<ScanOutcome> library_scan(const std::string& text) {
  if (text.empty()) return {{false, 0, 0}};
  std::string copy = text;
  FILE* stream = fmemopen(copy.data(), copy.size(), "r");
  if (stream == nullptr) return {};
  std::vector<ScanOutcome> reads;
  std::uint64_t at = 0;
  for (;;) {
    long long v = 0;
    int taken = 0;
    if (std::fscanf(stream, "%lli%n", &v, &taken) != 1) {
      std::uint64_t rest = 0;
      while (std::fgetc(stream) != EOF) ++rest;
      reads.push_back({false, 0, text.size() - rest});
      break;
    }
    at += static_cast<std::uint64_t>(taken);
    if (v < INT_MIN || v > INT_MAX) {
      reads.push_back({false, 0, at});
      break;
    }
    reads.push_back({true, static_cast<std::int32_t>(v), at});
  }
  std::fclose(stream);
  return reads;
}

}  // namespace oracles
