// SPDX-License-Identifier: 0BSD
// The plain programs' reader against the stream's own formatted input.
// Categories:
//   - random token texts (signs, zeros, values at and past each width's
//     limits, every white-space byte and bytes that are not, tokens longer
//     than the buffer) handed out in random pieces, some cut by a failing
//     system read: the same values, the same first failure, the same
//     read-error flag, and no more pieces taken than the stream takes;
//   - the buffer's edges: a token ending on the buffer's last byte, a sign
//     alone at its end, reads after the end of the input;
//   - a table of exact texts, one behaviour each;
//   - the programs on the reader: a token far longer than their address
//     space, a system read that fails part-way, and any address-space limit
//     at which they start.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "limits.hpp"
#include "run.hpp"
#include "stream_reads.hpp"
#include "target.hpp"

namespace {

using oracles::Outcome;
using oracles::Script;
using oracles::stream_reads;

// The reader's reads of the script, with what it must never do checked.
template <std::size_t Size>
std::vector<Outcome> reader_reads(const Script& script, const std::vector<int>& widths, bool* unreadable) {
  const oracles::ReaderReads r = oracles::reader_reads<Size>(script, widths);
  EXPECT_FALSE(r.changed_on_failure) << "a failed read changed its variable";
  EXPECT_FALSE(r.asked_after_end) << "read on after the input ended";
  EXPECT_FALSE(r.failed_flag_wrong) << "failed() disagrees with the last read";
  EXPECT_FALSE(r.piece_too_large) << "a piece is at most a buffer";
  *unreadable = r.unreadable;
  return r.outcomes;
}

// Cuts `text` into pieces of random sizes up to `most` bytes.
std::vector<std::string> cut(const std::string& text, std::mt19937_64& random, std::size_t most) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t size = 1 + random() % std::min(most, random() % 4 == 0 ? std::size_t{3} : most);
    size = std::min(size, text.size() - at);
    pieces.push_back(text.substr(at, size));
    at += size;
  }
  return pieces;
}

template <std::size_t Size>
void expect_reads_as_the_stream(const Script& script, const std::vector<int>& widths) {
  bool bad = false, unreadable = false;
  const std::vector<Outcome> expected = stream_reads(script, widths, &bad);
  const std::vector<Outcome> got = reader_reads<Size>(script, widths, &unreadable);
  ASSERT_EQ(got, expected);
  ASSERT_EQ(unreadable, bad);
}

const std::vector<std::string> tokens = {
    "0", "7", "-3", "+12", "007", "-0", "+0", "+", "-", "+-1", "-+1", "--2", "0x1f", "1e5", "12abc", "1-2", "3+4",
    "32767", "32768", "-32768", "-32769", "2147483647", "2147483648", "-2147483648", "-2147483649",
    "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
    "18446744073709551615", "18446744073709551616", "-18446744073709551616", "99999999999999999999999",
    "00000000000000000000042", "-0000000000000000000000009223372036854775808", "+00000000000000000000032767",
    "1844674407370955161", "184467440737095516150", ".", "5.", "x", "1,000", "\x80", "\xff", "\xa0", "\x85",
    // bytes next to the digits' codes within eight bytes of digits
    "1234567:", "123456;8", "12345678<9", "1234567=8", "0000000>", "1234?567", "1234567/", "12345678/9", "9999999@",
    "12345678901234567:", "\xb0\xb1\xb2\xb3\xb4\xb5\xb6\xb7", "1234567\xb8"};

// A random separator: white space of every kind, or a byte that is not.
std::string separator(std::mt19937_64& random) {
  switch (random() % 8) {
    case 0: return "";
    case 1:
      if (random() % 4 == 0) return std::string(1, static_cast<char>(random() % 256));
      [[fallthrough]];
    case 2: return std::string(1, "\t\n\v\f\r "[random() % 6]) + std::string(1, "\t\n\v\f\r "[random() % 6]);
    default: return " ";
  }
}

std::string random_text(std::mt19937_64& random, int count) {
  std::string text = random() % 4 == 0 ? separator(random) : "";
  for (int i = 0; i < count; ++i) {
    switch (random() % 10) {
      case 0: text += std::to_string(static_cast<std::int64_t>(random())); break;
      case 1: text += std::to_string(static_cast<std::int32_t>(random())); break;
      case 2: text += std::string(random() % 40, '0') + std::to_string(random() % 100000); break;
      case 3:
      case 4:
      case 5: text += std::to_string(static_cast<std::int16_t>(random())); break;
      default: text += tokens[random() % tokens.size()];
    }
    text += separator(random);
  }
  return text;
}

std::vector<int> random_widths(std::mt19937_64& random, std::size_t count) {
  std::vector<int> widths(count);
  const int fixed = static_cast<int>(random() % 4);  // 3: mixed
  for (int& w : widths) w = fixed < 3 ? fixed : static_cast<int>(random() % 3);
  return widths;
}

Script random_script(std::mt19937_64& random, const std::string& text, std::size_t most) {
  Script script{cut(text, random, most)};
  if (random() % 4 == 0) script.fails_at = random() % (script.pieces.size() + 1);
  return script;
}

// Short texts in pieces no larger than a tiny buffer, so that every token
// and sign crosses refills at every offset.
TEST(Reader, ReadsAsTheStreamDoesAcrossTinyBuffers) {
  std::mt19937_64 random(1);
  int early = 0, late = 0, unreadable = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random_text(random, static_cast<int>(random() % 10));
    SCOPED_TRACE(::testing::PrintToString(text));
    const std::vector<int> widths = random_widths(random, 14);
    switch (round % 4) {
      case 0: expect_reads_as_the_stream<1>(random_script(random, text, 1), widths); break;
      case 1: expect_reads_as_the_stream<2>(random_script(random, text, 2), widths); break;
      case 2: expect_reads_as_the_stream<5>(random_script(random, text, 5), widths); break;
      default: expect_reads_as_the_stream<64>(random_script(random, text, 64), widths); break;
    }
    if (::testing::Test::HasFatalFailure()) return;
    bool bad = false;
    const std::vector<Outcome> o = stream_reads(random_script(random, text, 3), widths, &bad);
    early += !o[0].ok;
    late += o[3].ok;
    unreadable += bad;
  }
  // The texts reach failed reads early and late, and failed system reads.
  EXPECT_GT(early, 2000);
  EXPECT_GT(late, 1000);
  EXPECT_GT(unreadable, 1000);
}

// Long texts through the program's own buffer size, with tokens longer than
// the buffer and pieces up to a whole buffer.
TEST(Reader, ReadsAsTheStreamDoesThroughTheFullBuffer) {
  constexpr std::size_t size = std::size_t{1} << 16;
  std::mt19937_64 random(2);
  for (int round = 0; round < 24; ++round) {
    std::string text;
    while (text.size() < 300000) {
      if (random() % 3000 == 0)
        text += (random() % 2 ? "-" : "") + std::string(70000 + random() % 3, '0') + "12";
      else if (random() % 5000 == 0)
        text += std::string(size + random() % 3, '9');
      else
        text += std::to_string(static_cast<std::int64_t>(random()) >> (random() % 64));
      text += random() % 9 == 0 ? "\n" : " ";
    }
    if (round % 3 == 0) text += "x 5";
    SCOPED_TRACE(round);
    const std::size_t most[] = {1 << 6, 8192, size};
    const std::vector<int> widths = random_widths(random, 40000);
    expect_reads_as_the_stream<size>(random_script(random, text, most[round % 3]), widths);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The reader's reads of `count` 32-bit tokens, four lone digits at once
// wherever `four` asks for it and they stand so, one token otherwise.
template <std::size_t Size>
std::vector<Outcome> reads_by_fours(const Script& script, std::size_t count, std::mt19937_64& random, int& at_once) {
  reader::Reader<oracles::ScriptSource, Size> in(oracles::ScriptSource{&script});
  std::vector<Outcome> outcomes;
  while (outcomes.size() < count) {
    if (count - outcomes.size() >= 4 && random() % 4 != 0) {
      std::int32_t four[4] = {-5, -6, -7, -8};
      if (in.read_four_lone_digits(four)) {
        ++at_once;
        for (const std::int32_t v : four) outcomes.push_back({true, v, in.source().taken});
        continue;
      }
      EXPECT_TRUE(four[0] == -5 && four[1] == -6 && four[2] == -7 && four[3] == -8) << "a refused look stored";
    }
    std::int32_t v = -123456789;
    const bool ok = in.read(v);
    outcomes.push_back({ok, ok ? v : 0, in.source().taken});
  }
  return outcomes;
}

// Texts like the rows of a grid (lone digits and one blank, now and then a
// line end, two blanks, a longer token, a sign or a byte that is no digit,
// near every byte of the eight looked at), in random pieces: the same values
// and failures as the stream's reads of them, one token at a time.
TEST(Reader, FourLoneDigitsAtOnceReadAsTheStreamDoes) {
  std::mt19937_64 random(4);
  const std::vector<std::string> odd = {"\n", "  ", "\t", "12", "-1", "+0", "x", "/", ":", "5x", "\r\n", "0\v"};
  int taken_at_once = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::size_t count = 1 + random() % 24;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += random() % 12 == 0 ? odd[random() % odd.size()] : std::string(1, static_cast<char>('0' + random() % 10));
      text += random() % 12 == 0 ? odd[random() % 3] : " ";
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    const std::vector<int> widths(count, 1);
    const std::size_t most[] = {1, 7, 8, 9, 64};
    const Script script = random_script(random, text, most[round % 5]);
    bool bad = false;
    const std::vector<Outcome> expected = stream_reads(script, widths, &bad);
    std::vector<Outcome> got;
    switch (round % 5) {
      case 0: got = reads_by_fours<1>(script, count, random, taken_at_once); break;
      case 1: got = reads_by_fours<7>(script, count, random, taken_at_once); break;
      case 2: got = reads_by_fours<8>(script, count, random, taken_at_once); break;
      case 3: got = reads_by_fours<9>(script, count, random, taken_at_once); break;
      default: got = reads_by_fours<64>(script, count, random, taken_at_once); break;
    }
    ASSERT_EQ(got, expected);
  }
  EXPECT_GT(taken_at_once, 3000);
}
// Tokens many times longer than the buffer, in pieces of a few sizes; the
// last ones end just where the first buffer ends or right after it.
TEST(Reader, ReadsTokensLongerThanTheBuffer) {
  constexpr std::size_t size = std::size_t{1} << 16;
  const std::string zeros(200000, '0');
  const std::vector<std::string> texts = {"5 -" + zeros + "7 8",
                                          "+" + zeros + " 9",
                                          zeros + "12345678901234567890123 4",
                                          "1 " + std::string(300000, '9') + " 2",
                                          "4 1" + zeros + " 2",
                                          "-" + zeros,
                                          "3 " + zeros + "x",
                                          "4 1" + std::string(size - 3, '0') + " 2",
                                          "4 1" + std::string(size - 4, '0') + " 2",
                                          std::string(size, '1') + " 2",
                                          "-" + zeros + "9223372036854775808 1"};
  std::mt19937_64 random(3);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    for (const std::size_t most : {std::size_t{7}, std::size_t{8192}, size}) {
      Script script{{}};
      for (std::size_t at = 0; at < text.size(); at += most) script.pieces.push_back(text.substr(at, most));
      expect_reads_as_the_stream<size>(script, {2, 2, 2, 2});
      expect_reads_as_the_stream<size>(random_script(random, text, most), {1, 2, 0, 2});
    }
  }
}

// Exact scripts at the buffer's edges and the reading rules, each against
// the stream and with the outcome it must have.
TEST(Reader, BufferEdgesAndRules) {
  constexpr std::size_t size = 8;
  struct Case {
    const char* name;
    Script script;
    std::vector<Outcome> want;  // 64-bit reads
  };
  const std::vector<Case> cases = {
      {"token ends on the buffer's last byte, more after",
       {{"1234 678", " 9"}},
       {{true, 1234, 1}, {true, 678, 2}, {true, 9, 2}, {false, 0, 2}}},
      {"the byte after it comes in the next piece", {{"12345678", "9 "}}, {{true, 123456789, 2}, {false, 0, 2}}},
      {"sign alone at the buffer's end", {{"1      -", "5"}}, {{true, 1, 1}, {true, -5, 2}, {false, 0, 2}}},
      {"sign alone at the end of the input", {{"3 -"}}, {{true, 3, 1}, {false, 0, 1}, {false, 0, 1}}},
      {"token runs into the end: the next read fails", {{"42"}}, {{true, 42, 1}, {false, 0, 1}}},
      {"white space then the end", {{"42 \n"}}, {{true, 42, 1}, {false, 0, 1}}},
      {"empty input", {{}}, {{false, 0, 0}, {false, 0, 0}}},
      {"a bad token stops all reads", {{"1 a 2"}}, {{true, 1, 1}, {false, 0, 1}, {false, 0, 1}}},
      {"out of range stops all reads", {{"92233720", "36854775", "808 1"}}, {{false, 0, 3}, {false, 0, 3}}},
      {"token cut by a failed read", {{"12", "34"}, 1}, {{false, 0, 1}, {false, 0, 1}}},
      {"failed read after a whole token", {{"12 "}, 1}, {{true, 12, 1}, {false, 0, 1}}},
      {"longest negative", {{"-9223372", "03685477", "5808"}}, {{true, INT64_MIN, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> widths(c.want.size(), 2);
    bool bad = false, unreadable = false;
    EXPECT_EQ(stream_reads(c.script, widths, &bad), c.want);
    EXPECT_EQ(reader_reads<size>(c.script, widths, &unreadable), c.want);
    EXPECT_EQ(unreadable, bad);
  }
}

// Every byte value before a token and right after it: white space is exactly
// what the C locale classes as such.
TEST(Reader, WhiteSpaceIsTheCLocales) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    for (const std::string& text : {byte + "5 6", "5" + byte + "6", "-" + byte + "6"}) {
      const Script script{{text}};
      expect_reads_as_the_stream<4>(script, {2, 2, 2});
      expect_reads_as_the_stream<1 << 16>(script, {1, 1, 1});
    }
  }
}

// The programs on the reader, each with an input and its answer.
struct Program {
  const char* name;
  std::string input, out;
};

std::string swapsweep_input(int pairs) {
  std::mt19937_64 random(4);
  std::string text = std::to_string(pairs) + "\n";
  for (int i = 0; i < pairs; ++i)
    text += std::to_string(random() % 100000) + " " + std::to_string(random() % 300) + "\n";
  return text;
}

std::string crossgrid_input() {
  std::string text = "2\n";
  for (int k = 0; k < 2; ++k) {
    text += "400 400\n";
    for (int i = 0; i < 400 * 400; ++i) text += (i * 7 + k) % 11 ? "1 " : "0 ";
  }
  return text;
}

const std::vector<Program>& programs() {
  static const std::vector<Program> all = [] {
    std::vector<Program> p = {{"swapsweep", swapsweep_input(20000), ""}, {"crossgrid", crossgrid_input(), ""}};
    for (Program& program : p) program.out = harness::run(harness::program(program.name), program.input).out;
    return p;
  }();
  return all;
}

using harness::least_limit;
using harness::page;
using harness::run_within;
using harness::started;

// Between the least limit at which a program starts and the least at which
// it answers, it ends with its message and status 1 or answers; it never
// aborts or dies by a signal. crossgrid allocates nothing: once it starts,
// it answers.
TEST(ReaderPrograms, AnyAddressSpaceLimit) {
  SKIP_WHEN_EMULATED(harness::address_space_under_emulator);
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
#endif
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const long long low = 64 * 1024, high = 1LL << 30;
    ASSERT_FALSE(started(run_within(p.name, low, p.input)));
    const long long starts =
        least_limit([&](long long l) { return started(run_within(p.name, l, p.input)); }, low, high);
    const long long answers = least_limit(
        [&](long long l) {
          const harness::Result r = run_within(p.name, l, p.input);
          return r.status == 0 && r.out == p.out;
        },
        low, high);
    ASSERT_LE(starts, answers);
    if (std::string(p.name) == "crossgrid") {
      EXPECT_EQ(answers, starts);
    }
    // Every page near the start, where the C++ runtime's own reserves are
    // missing too, then steps up to the need.
    std::vector<long long> limits = {starts - page, answers - page, answers};
    for (int pages = 0; pages < 64; ++pages) limits.push_back(starts + pages * page);
    for (int step = 1; step < 16; ++step) limits.push_back((starts + (answers - starts) * step / 16) / page * page);
    int out_of_memory = 0;
    for (const long long limit : limits) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      const harness::Result r = run_within(p.name, limit, p.input);
      if (!started(r)) {
        EXPECT_LT(limit, starts);
        continue;
      }
      EXPECT_EQ(r.signal, 0);
      if (r.status == 0) {
        EXPECT_EQ(r.out, p.out);
        EXPECT_EQ(r.err, "");
      } else {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(p.name) + ": out of memory\n");
        EXPECT_EQ(r.status, 1);
        ++out_of_memory;
      }
    }
    if (std::string(p.name) == "swapsweep") {
      EXPECT_GT(out_of_memory, 4) << "starts within " << starts << " bytes, answers within " << answers;
    }
  }
}

// A token many times longer than the whole address space is read as it
// comes, in the buffer's memory.
TEST(ReaderPrograms, ReadATokenLargerThanTheirAddressSpace) {
  SKIP_WHEN_EMULATED(harness::address_space_under_emulator);
#ifdef SUITE_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
#endif
  const std::string zeros(48 << 20, '0');
  const struct {
    const char* name;
    std::string input, out;
  } cases[] = {
      {"swapsweep", "2 -" + zeros + "5 +" + zeros + "3 -" + zeros + "4 1", "2"},
      {"crossgrid", "1 3 " + zeros + "3 0 1 0 1 " + zeros + "1 1 0 +" + zeros + "1 0", "010\n111\n010\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Program p{c.name, c.input, c.out};
    const long long starts =
        least_limit([&](long long l) { return started(run_within(p.name, l, "1 4 4")); }, 64 * 1024, 1LL << 30);
    for (const long long extra : {64 * page, 256 * page}) {
      SCOPED_TRACE("limit " + std::to_string(starts + extra));
      const harness::Result r = run_within(p.name, starts + extra, c.input);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.status, 0);
    }
  }
}

// A system read fails part-way: the input ends where the read before it
// ended, so the programs answer for what came before, and then say that
// standard input could not be read. The first read fills the reader's
// buffer; the token that ran into the failure is not read.
TEST(ReaderPrograms, AReadThatFailsPartWay) {
  constexpr std::size_t buffer = std::size_t{1} << 16;
  // swapsweep: 16380 pairs (4, 2) and then one whose centre 900 is cut after
  // its 9. Read as 9, the last interval would lie apart from the others;
  // unread, the pair repeats (4, 2), and all 16381 overlap.
  std::string pairs = "16381";
  pairs += std::string(buffer - 1 - 16380 * 4 - pairs.size(), ' ');
  for (int i = 0; i < 16380; ++i) pairs += "4 2\n";
  pairs += "9";
  ASSERT_EQ(pairs.size(), buffer);
  pairs += "00 2\n";
  harness::Result r = harness::run(harness::program("swapsweep"), pairs, {.fail_call = 2});
  EXPECT_EQ(r.out, "16381");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "swapsweep: cannot read standard input\n");

  // crossgrid: the first test case comes whole in the first read (then 3
  // writes, one per line); the second's only cell, 7, is cut off: the cell
  // keeps its 0, and the third test case reads nothing.
  std::string grid = "3\n3 3 0 1 0 1 1 1 0 1 0\n";
  grid += std::string(buffer - grid.size() - 4, ' ') + "1 1 ";
  ASSERT_EQ(grid.size(), buffer);
  grid += "7 3 3 0 1 0 1 1 1 0 1 0\n";
  r = harness::run(harness::program("crossgrid"), grid, {.fail_call = 5});
  EXPECT_EQ(r.out, "010\n111\n010\n-1\n-1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "crossgrid: cannot read standard input\n");
  EXPECT_FALSE(r.failed_write);
}

}  // namespace
