// SPDX-License-Identifier: 0BSD
// Runs under an address-space limit: finding where the loader gives up and
// where the program itself takes over.
#pragma once

#include <csignal>
#include <functional>
#include <string_view>

#include "run.hpp"

namespace harness {

constexpr long long page = 4096;

// The built program `name` on `input` with its address space limited to
// `limit` bytes.
inline Result run_within(std::string_view name, long long limit, std::string_view input) {
  return run(program(name), input, {.address_space = limit});
}

// A run that got past the loader. One that fails there is killed before the
// program's first instruction (silently, by a signal other than an abort) or
// ends with status 127 and the loader's message (for a dynamically linked
// build, as the one-file bundles are, that message can be just "out of
// memory"); the programs never end with 127 themselves. An abort is the
// program's own.
inline bool started(const Result& r) {
  const bool killed_silently = r.signal != 0 && r.signal != SIGABRT && r.err.empty();
  return !(r.out.empty() && (killed_silently || r.status == 127));
}

// The least limit, in whole pages between `low` (where `holds` is false) and
// `high` (where it is true), at which `holds` is true.
inline long long least_limit(const std::function<bool(long long)>& holds, long long low, long long high) {
  while (high - low > page) {
    const long long middle = (low + high) / 2 / page * page;
    (holds(middle) ? high : low) = middle;
  }
  return high;
}

}  // namespace harness
