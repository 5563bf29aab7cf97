// SPDX-License-Identifier: 0BSD
// The plain programs' reader on the platform's own standard input, against
// `std::cin >>` on the same bytes. Each random text is written to a file and
// read both ways: by the reader, through platform::read on a descriptor the
// C library opened for text, in random pieces; and by std::cin with the file
// as standard input. On Windows both meet the C library's text mode (CR LF
// read as LF, a Ctrl-Z byte ending the input); elsewhere the bytes come as
// they are, and the test is the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "config.hpp"
#include "platform.hpp"
#include "reader.hpp"

namespace {

// A read's success and, when it succeeded, its value. (What a failed read
// leaves in its variable is the program's business: the stream stores 0,
// the reader nothing.)
struct Outcome {
  bool ok;
  std::int64_t value;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
  if (o.ok) {
    *out << o.value;
  } else {
    *out << "failed";
  }
}

// The reads asked of both sides, by the width of the variable read into:
// 0 for 16 bits, 1 for 32, 2 for 64.
using Widths = std::vector<int>;

// A descriptor read through the platform, each read asking for a random
// number of bytes up to the room offered.
struct PieceSource {
  int fd = -1;
  std::mt19937_64* random = nullptr;

  std::ptrdiff_t read(char* into, std::size_t size) {
    const std::size_t most = (*random)() % 3 == 0 ? std::min<std::size_t>(size, 3) : size;
    return platform::read(fd, into, 1 + (*random)() % most);
  }
};

int descriptor_of(std::FILE* file) {
#if PLATFORM_WINDOWS
  return _fileno(file);
#else
  return fileno(file);
#endif
}

template <class Read>
std::vector<Outcome> reads(const Widths& widths, Read read_one) {
  std::vector<Outcome> out;
  for (int width : widths) {
    Outcome o{false, 0};
    switch (width) {
      case 0: {
        std::int16_t v = -7;
        o.ok = read_one(v);
        o.value = o.ok ? v : 0;
        break;
      }
      case 1: {
        std::int32_t v = -7;
        o.ok = read_one(v);
        o.value = o.ok ? v : 0;
        break;
      }
      default: {
        std::int64_t v = -7;
        o.ok = read_one(v);
        o.value = o.ok ? v : 0;
      }
    }
    out.push_back(o);
  }
  return out;
}

template <std::size_t Size>
std::vector<Outcome> reader_reads(const std::string& path, const Widths& widths, std::mt19937_64& random) {
  std::FILE* file = std::fopen(path.c_str(), "r");  // the platform's text mode, where it has one
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  reader::Reader<PieceSource, Size> in(PieceSource{descriptor_of(file), &random});
  auto got = reads(widths, [&](auto& v) { return in.read(v); });
  std::fclose(file);
  return got;
}

#if PLATFORM_WINDOWS
const char* const null_device = "NUL";
#else
const char* const null_device = "/dev/null";
#endif

// std::cin itself, with the file as standard input until the reads are done
// (a file still open cannot be written again on Windows).
std::vector<Outcome> stream_reads(const std::string& path, const Widths& widths) {
  EXPECT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
  std::cin.clear();
  auto got = reads(widths, [&](auto& v) { return static_cast<bool>(std::cin >> v); });
  EXPECT_NE(std::freopen(null_device, "r", stdin), nullptr);
  std::cin.clear();
  return got;
}

const std::vector<std::string> tokens = {"0",
                                         "7",
                                         "-3",
                                         "+12",
                                         "007",
                                         "-0",
                                         "+",
                                         "-",
                                         "--2",
                                         "12abc",
                                         "32767",
                                         "32768",
                                         "-32768",
                                         "-32769",
                                         "2147483647",
                                         "2147483648",
                                         "-2147483649",
                                         "9223372036854775807",
                                         "9223372036854775808",
                                         "-9223372036854775809",
                                         "00000000000000000000042",
                                         "1e5",
                                         "x",
                                         "\x80",
                                         "\xff"};

// Separators of every kind a text stream treats apart: CR LF, a CR alone,
// an LF alone, a Ctrl-Z, and the other white space.
const std::vector<std::string> separators = {" ", "\r\n", "\r", "\n", "\r\r\n", "\n\r", "\x1a", "\t", "\v\f", " \r\n "};

std::string random_text(std::mt19937_64& random) {
  std::string text;
  const int count = static_cast<int>(random() % 12);
  for (int i = 0; i < count; ++i) {
    switch (random() % 6) {
      case 0: text += std::to_string(static_cast<std::int64_t>(random())); break;
      case 1: text += std::to_string(static_cast<std::int16_t>(random())); break;
      case 2: text += std::string(random() % 70, '1'); break;
      default: text += tokens[random() % tokens.size()];
    }
    // Rarely: a CR or a Ctrl-Z inside a token.
    if (random() % 16 == 0) text.insert(text.size() - text.size() / 2, random() % 2 ? "\r" : "\x1a");
    if (random() % 8 != 0) text += separators[random() % (random() % 4 == 0 ? separators.size() : 4)];
  }
  return text;
}

class TextStreamReader : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  void write(const std::string& text) { std::ofstream(path_, std::ios::binary | std::ios::trunc) << text; }

  template <std::size_t Size>
  void expect_same(const std::string& text, const Widths& widths, std::mt19937_64& random) {
    write(text);
    ASSERT_EQ(reader_reads<Size>(path_, widths, random), stream_reads(path_, widths)) << ::testing::PrintToString(text);
  }

  // A name of this test's own: the suites of several builds run at once, each
  // test in a process of its own.
  const std::string path_ =
      (std::filesystem::temp_directory_path() /
       ("text_stream_reader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
        std::to_string(std::random_device{}()) + ".txt"))
          .string();
};

TEST_F(TextStreamReader, ReadsAsTheStreamDoes) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_text(random);
    Widths widths(12);
    for (int& w : widths) w = static_cast<int>(random() % 3);
    switch (round % 4) {
      case 0: expect_same<1>(text, widths, random); break;
      case 1: expect_same<2>(text, widths, random); break;
      case 2: expect_same<5>(text, widths, random); break;
      default: expect_same<std::size_t{1} << 16>(text, widths, random);
    }
    if (HasFatalFailure()) return;
  }
}

// The line ends and the Ctrl-Z, one behaviour each. An integer read gives
// the same on every platform: a CR is white space, and a Ctrl-Z that ends a
// text stream ends the reads where, read as a byte, it would fail them.
TEST_F(TextStreamReader, LineEndsAndCtrlZ) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Outcome> reads;  // three 32-bit reads
  };
  const Outcome none{false, 0};
  const std::vector<Case> table = {
      {"CR LF between tokens", "1\r\n2\r\n", {{true, 1}, {true, 2}, none}},
      {"Ctrl-Z after white space", "5 \x1a 6", {{true, 5}, none, none}},
      {"Ctrl-Z right after a token",
       "5\x1a"
       "6",
       {{true, 5}, none, none}},
      {"a CR alone", "3\r4", {{true, 3}, {true, 4}, none}},
      {"CR CR LF", "3\r\r\n4", {{true, 3}, {true, 4}, none}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    write(c.text);
    std::mt19937_64 random(1);
    const Widths widths(3, 1);
    EXPECT_EQ(stream_reads(path_, widths), c.reads);
    EXPECT_EQ(reader_reads<64>(path_, widths, random), c.reads);
  }
}

}  // namespace
