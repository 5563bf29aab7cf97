// SPDX-License-Identifier: 0BSD
// Resource limits on sortdown, majdigit2, majdigit and majcost: a file-size
// limit that output runs into is a failed write, reported, not a death by
// signal; an address-space limit anywhere from the least the program starts
// in upwards gives the program's normal answer, never an abort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect.hpp"
#include "limits.hpp"
#include "target.hpp"

namespace {

struct Program {
  const char* name;
  std::string input;
  std::string out;  // the full answer
};

const std::vector<Program> programs = {
    {"sortdown", "4 10 -200 3000 4", "3000\n10\n4\n-200\n"},
    {"majdigit2", "1111111111", "1111111111"},
    {"majdigit", "1092", "11101\n"},
    {"majcost", "3323310033133133001", "3323310122222222222"},
};

// Long answers, so that a limit can cut them and still leave room for the
// message on standard error, which is a regular file under the same limit.
std::string long_input(const std::string& name) {
  if (name == "sortdown") {
    std::string input = "105";
    for (int i = 0; i < 105; ++i) input += " " + std::to_string(i * 38000001LL - 2000000000);
    return input;
  }
  if (name == "majcost") return harness::repeat("332331003", 11);  // 99 digits
  return harness::repeat("1092", 26);                              // majdigit2 writes 0, majdigit a long number
}

// Output as a regular file with room for `limit` bytes: the first `limit`
// bytes arrive, and the program says it could not write the rest.
TEST(PlainLimits, OutputPastTheFileSizeLimit) {
  SKIP_ON_TARGET(harness::windows(), harness::file_size_limit_under_wine);
  for (const auto& p : programs) {
    SCOPED_TRACE(p.name);
    std::string input = long_input(p.name);
    if (std::string(p.name) == "majdigit2") input = std::string(104, '7');  // written back as read
    const auto full = harness::run(harness::program(p.name), input);
    ASSERT_EQ(full.status, 0);
    ASSERT_GT(full.out.size(), 65u);
    for (long long limit : {64LL, static_cast<long long>(full.out.size()) - 1}) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      auto r = harness::run(harness::program(p.name), input, {.file_size = limit});
      harness::expect_result(r, full.out.substr(0, static_cast<std::size_t>(limit)), 1,
                             std::string(p.name) + ": cannot write standard output\n");
    }
    // An answer that just fits is no failure.
    auto r = harness::run(harness::program(p.name), input, {.file_size = static_cast<long long>(full.out.size())});
    harness::expect_result(r, full.out, 0);
  }
}

using harness::least_limit;
using harness::page;
using harness::run_within;
using harness::started;

TEST(PlainLimits, AddressSpaceFromTheLeastThatStarts) {
  SKIP_WHEN_EMULATED(harness::address_space_under_emulator);
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
#endif
  for (const auto& p : programs) {
    SCOPED_TRACE(p.name);
    const long long low = 64 * 1024, high = 1LL << 30;
    ASSERT_FALSE(started(run_within(p.name, low, p.input)));
    ASSERT_TRUE(started(run_within(p.name, high, p.input)));
    const long long starts =
        least_limit([&](long long limit) { return started(run_within(p.name, limit, p.input)); }, low, high);
    const long long answers = least_limit(
        [&](long long limit) {
          auto r = run_within(p.name, limit, p.input);
          return r.status == 0 && r.out == p.out;
        },
        low, high);
    // Everything the program needs is in place once it has started.
    EXPECT_EQ(answers, starts) << "starts within " << starts << " bytes, answers within " << answers;
    for (long long extra : {0LL, page, 2 * page, 3 * page, 8 * page, 64 * page, 1024 * page}) {
      SCOPED_TRACE("limit " + std::to_string(starts + extra));
      harness::expect_result(run_within(p.name, starts + extra, p.input), p.out, 0);
    }
  }
}

// A token many times longer than the whole address space is read as it
// arrives: the memory needed does not grow with it.
TEST(PlainLimits, SortdownReadsATokenLargerThanItsAddressSpace) {
  SKIP_WHEN_EMULATED(harness::address_space_under_emulator);
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
#endif
  const Program& p = programs.front();
  const long long starts =
      least_limit([&](long long limit) { return started(run_within(p.name, limit, p.input)); }, 64 * 1024, 1LL << 30);
  const std::string zeros(32 << 20, '0');
  for (long long extra : {0LL, 16 * page}) {
    SCOPED_TRACE("limit " + std::to_string(starts + extra));
    harness::expect_result(run_within(p.name, starts + extra, "2 -0x" + zeros + "7fffffff " + zeros + "17"),
                           "15\n-2147483647\n", 0);
  }
}

}  // namespace
