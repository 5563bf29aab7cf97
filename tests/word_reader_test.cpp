// SPDX-License-Identifier: 0BSD
// The word programs' reads (lib/reader/word.hpp) against the C
// library's: scan_word against fscanf's "%<most>s" and extract_word against
// the stream's word extraction with setw, each followed by a look at the next
// byte, on the same bytes in the same pieces (tests/oracles/word_reads.hpp).
// Categories:
//   - random texts (words at, under and over the width, words and white-space
//     runs longer than the buffer, every white-space byte, zero bytes and
//     bytes above 127) in random pieces, some cut by a failing system read,
//     through tiny buffers and the programs' own;
//   - a few texts cut at every position, with a failing read at each piece;
//   - every byte value before, inside and after a word;
//   - a table of exact texts, one behaviour each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "word_reads.hpp"

namespace {

using oracles::Script;
using oracles::WordStep;

// Both forms of the reader against the library on one script.
template <std::size_t Size>
void expect_reads_as_the_library(const Script& script, std::size_t most) {
  for (const bool as_stream : {false, true}) {
    SCOPED_TRACE(as_stream ? "the stream's extraction" : "\"%s\"");
    bool library_asked_after_end = false;
    const std::vector<WordStep> expected = as_stream ? oracles::stream_words(script, most, &library_asked_after_end)
                                                     : oracles::scanf_words(script, most, &library_asked_after_end);
    const oracles::ReaderWords got = oracles::reader_words<Size>(script, most, as_stream);
    ASSERT_EQ(got.steps, expected) << "width " << most << ", buffer " << Size;
    EXPECT_FALSE(got.overran) << "stored past the word";
    EXPECT_FALSE(got.asked_after_end) << "read on after the input ended";
    EXPECT_FALSE(got.piece_too_large) << "a piece is at most a buffer";
    EXPECT_FALSE(library_asked_after_end) << "the library read on after the end: the comparison is off";
  }
}

const char spaces[] = "\t\n\v\f\r ";

// One byte of a word: mostly digits, and every other kind of byte that is
// not white space.
char word_byte(std::mt19937_64& random) {
  switch (random() % 10) {
    case 0: return static_cast<char>(128 + random() % 128);
    case 1: return '\0';
    case 2: {
      char c;
      do c = static_cast<char>(1 + random() % 127);
      while (reader::Input::space(c));
      return c;
    }
    default: return static_cast<char>('0' + random() % 10);
  }
}

std::size_t word_length(std::mt19937_64& random, std::size_t most) {
  switch (random() % 6) {
    case 0: return most - 1 + random() % 3;  // at the width and one either side
    case 1: return 1 + random() % (2 * most + 2);
    case 2: return random() % 40 == 0 ? 70000 + random() % 3 : 1 + random() % 3;
    default: return 1 + random() % 8;
  }
}

std::string random_text(std::mt19937_64& random, std::size_t most) {
  std::string text;
  const int words = static_cast<int>(random() % 5);
  for (int k = 0; k <= words; ++k) {
    const std::size_t blanks = random() % 8 == 0 ? random() % 3 : random() % 50 == 0 ? 70000 : random() % 4;
    for (std::size_t i = 0; i < blanks; ++i) text += spaces[random() % 6];
    if (k == words && random() % 3 == 0) break;  // the text may end in white space
    const std::size_t length = word_length(random, most);
    for (std::size_t i = 0; i < length; ++i) text += word_byte(random);
  }
  return text;
}

std::vector<std::string> cut(const std::string& text, std::mt19937_64& random, std::size_t largest) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const auto drawn = static_cast<std::size_t>(1 + random() % (random() % 3 == 0 ? 3 : largest));
    const std::size_t size = std::min({text.size() - at, largest, drawn});
    pieces.push_back(text.substr(at, size));
    at += size;
  }
  return pieces;
}

Script random_script(std::mt19937_64& random, const std::string& text, std::size_t largest) {
  Script script{cut(text, random, largest)};
  if (random() % 4 == 0) script.fails_at = random() % (script.pieces.size() + 1);
  return script;
}

const std::size_t widths[] = {1, 2, 3, 5, 8, 100, 104};

// Short words across refills at every offset: pieces no larger than a tiny
// buffer (the long runs are left out here; the next test has them).
TEST(WordReader, ReadsAsTheLibraryAcrossTinyBuffers) {
  std::mt19937_64 random(11);
  int words = 0, full = 0, unreadable = 0;
  for (int round = 0; round < 12000; ++round) {
    const std::size_t most = widths[random() % std::size(widths)];
    std::string text = random_text(random, most);
    if (text.size() > 600) text.resize(600);
    SCOPED_TRACE(::testing::PrintToString(text));
    switch (round % 4) {
      case 0: expect_reads_as_the_library<1>(random_script(random, text, 1), most); break;
      case 1: expect_reads_as_the_library<2>(random_script(random, text, 2), most); break;
      case 2: expect_reads_as_the_library<5>(random_script(random, text, 5), most); break;
      default: expect_reads_as_the_library<64>(random_script(random, text, 64), most); break;
    }
    if (::testing::Test::HasFatalFailure()) return;
    bool asked = false;
    const std::vector<WordStep> steps = oracles::scanf_words(random_script(random, text, 3), most, &asked);
    words += steps[0].kind == WordStep::word;
    full += steps[0].kind == WordStep::word && steps[0].bytes.size() == most;
    unreadable += steps.back().kind == WordStep::unreadable;
  }
  // The texts reach words, words that fill the width, and failed reads.
  EXPECT_GT(words, 5000);
  EXPECT_GT(full, 2000);
  EXPECT_GT(unreadable, 1000);
}

// The programs' buffer and widths, with white-space runs and words longer
// than the buffer, in pieces up to the C library's own buffer.
TEST(WordReader, ReadsAsTheLibraryThroughTheFullBuffer) {
  constexpr std::size_t size = std::size_t{1} << 16;
  std::mt19937_64 random(12);
  for (int round = 0; round < 1500; ++round) {
    const std::size_t most = random() % 2 ? 104 : 100;
    const std::string text = random_text(random, most);
    SCOPED_TRACE(round);
    const std::size_t largest[] = {7, 512, 4096};
    expect_reads_as_the_library<size>(random_script(random, text, largest[round % 3]), most);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Texts cut in two at every position, then each into single bytes, with a
// failing read at every piece.
TEST(WordReader, ReadsAsTheLibraryAtEveryCut) {
  const std::vector<std::string> texts = {
      "12345",  "  1234 ", "\t\n\v\f\r 99\r\n7", std::string("12\0 34", 6), "\x80\xff\xa0 5", "1234567", "123 4567 89",
      "  \n  ", "5",       "123456\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    for (std::size_t at = 0; at <= text.size(); ++at) {
      std::vector<std::string> pieces = {text.substr(0, at), text.substr(at)};
      std::erase(pieces, std::string());
      for (std::size_t fails = 0; fails <= pieces.size() + 1; ++fails) {
        const Script script{pieces, fails == pieces.size() + 1 ? oracles::never : fails};
        for (const std::size_t most : {std::size_t{3}, std::size_t{5}, std::size_t{104}}) {
          expect_reads_as_the_library<16>(script, most);
          expect_reads_as_the_library<std::size_t{1} << 16>(script, most);
        }
      }
    }
    std::vector<std::string> bytes;
    for (const char c : text) bytes.emplace_back(1, c);
    for (std::size_t fails = 0; fails <= bytes.size() + 1; ++fails) {
      const Script script{bytes, fails == bytes.size() + 1 ? oracles::never : fails};
      for (const std::size_t most : {std::size_t{1}, std::size_t{4}, std::size_t{100}}) {
        expect_reads_as_the_library<1>(script, most);
        expect_reads_as_the_library<3>(script, most);
      }
    }
  }
}

// Every byte value before a word, inside it and after it: white space is
// exactly what the C locale classes as such, and every other byte is stored.
TEST(WordReader, WhiteSpaceIsTheCLocales) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    for (const std::string& text : {byte + "5 6", "5" + byte + "6 7", "56" + byte, byte + byte, byte}) {
      const Script script{{text}};
      for (const std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{104}}) {
        expect_reads_as_the_library<8>(script, most);
        expect_reads_as_the_library<1 << 16>(script, most);
      }
    }
  }
}

// Exact scripts with the steps they must give, against both libraries too.
TEST(WordReader, Rules) {
  using W = WordStep;
  struct Case {
    const char* name;
    Script script;
    std::size_t most;
    std::vector<WordStep> scanned, extracted;  // "%s" and the stream's form
  };
  const std::vector<Case> cases = {
      {"a word and the blank after it",
       {{"  12 3"}},
       5,
       {{W::word, "12", ' ', 1, 1}, {W::word, "3", -1, 1, 1}, {W::none, "", -1, 1, 0}},
       {{W::word, "12", ' ', 1, 1}, {W::word, "3", -1, 1, 1}, {W::none, "", -1, 1, 0}}},
      {"a word cut at the width: the rest is the next word",
       {{"12345 6"}},
       3,
       {{W::word, "123", '4', 1, 1}, {W::word, "45", ' ', 1, 1}, {W::word, "6", -1, 1, 1}, {W::none, "", -1, 1, 0}},
       {{W::word, "123", '4', 1, 1}, {W::word, "45", ' ', 1, 1}, {W::word, "6", -1, 1, 1}, {W::none, "", -1, 1, 0}}},
      {"only white space", {{" \t\n\v\f\r"}}, 5, {{W::none, "", -1, 1, 0}}, {{W::none, "", -1, 1, 0}}},
      {"empty input", {{}}, 5, {{W::none, "", -1, 0, 0}}, {{W::none, "", -1, 0, 0}}},
      {"a zero byte is part of the word",
       {{std::string("1\0002 3", 5)}},
       5,
       {{W::word, std::string("1\0002", 3), ' ', 1, 1}, {W::word, "3", -1, 1, 1}, {W::none, "", -1, 1, 0}},
       {{W::word, std::string("1\0002", 3), ' ', 1, 1}, {W::word, "3", -1, 1, 1}, {W::none, "", -1, 1, 0}}},
      {"a failed read before the word",
       {{"  "}, 1},
       5,
       {{W::unreadable, "", -1, 1, 0}},
       {{W::unreadable, "", -1, 1, 0}}},
      {"a failed read inside the word",
       {{"12", "3"}, 1},
       5,
       {{W::unreadable, "", -1, 1, 0}},
       {{W::unreadable, "", -1, 1, 0}}},
      // A word that fills the width: "%s" stops there and the failure comes
      // with the look after it; the stream looks on itself and fails.
      {"a failed read right after a full word",
       {{"123"}, 1},
       3,
       {{W::word, "123", -1, 1, 1}},
       {{W::unreadable, "", -1, 1, 0}}},
      {"the end right after a full word",
       {{"123"}},
       3,
       {{W::word, "123", -1, 1, 1}, {W::none, "", -1, 1, 0}},
       {{W::word, "123", -1, 1, 1}, {W::none, "", -1, 1, 0}}},
      {"the word's end in the next piece",
       {{"12", "34", " "}},
       5,
       {{W::word, "1234", ' ', 3, 3}, {W::none, "", -1, 3, 0}},
       {{W::word, "1234", ' ', 3, 3}, {W::none, "", -1, 3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    EXPECT_EQ(oracles::scanf_words(c.script, c.most, &asked), c.scanned);
    EXPECT_EQ(oracles::stream_words(c.script, c.most, &asked), c.extracted);
    EXPECT_EQ(oracles::reader_words<64>(c.script, c.most, false).steps, c.scanned);
    EXPECT_EQ(oracles::reader_words<64>(c.script, c.most, true).steps, c.extracted);
  }
}

}  // namespace
