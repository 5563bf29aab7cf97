// SPDX-License-Identifier: 0BSD
// The word reads of the plain reader (lib/reader/word.hpp) against the C
// library's own: fscanf's "%<most>s" followed by a look at the next byte, and
// `std::istream >> std::setw(most + 1)` followed by peek() on the stream
// buffer std::cin uses (stdio_sync_filebuf), both on a FILE that hands out a
// Script's pieces, one per system read, the failing one failing. Each side
// reads words until one fails; every step is compared. No test framework
// here; callers compare what the functions return.
#pragma once

#include <sys/types.h>
#include <ext/stdio_sync_filebuf.h>

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "stream_reads.hpp"
#include "word.hpp"

namespace oracles {

// What one word read and the look after it gave.
struct WordStep {
  enum Kind { word, none, unreadable } kind = none;
  std::string bytes;       // the word, zero bytes included (kind word)
  int next = -1;           // the byte after it, -1 at the end (kind word)
  std::size_t taken = 0;   // pieces taken once the word was read
  std::size_t looked = 0;  // pieces taken once the byte after it was looked at
  bool operator==(const WordStep&) const = default;
};

inline void PrintTo(const WordStep& s, std::ostream* out) {
  static const char* const kinds[] = {"word", "none", "unreadable"};
  *out << kinds[s.kind] << " after " << s.taken;
  if (s.kind == WordStep::word) {
    *out << " \"";
    for (const char c : s.bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 32 && b < 127 && b != '\\')
        *out << c;
      else
        *out << "\\x"
             << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
    }
    *out << "\" then " << s.next << " after " << s.looked;
  }
}

// The bytes a read stored before its terminating zero byte, in a buffer that
// was filled with a byte that is not zero: the last zero byte is the
// terminator, zero bytes of the word lie before it.
inline std::string stored(const char* buffer, std::size_t size) {
  std::size_t end = size;
  while (end > 0 && buffer[end - 1] != '\0') --end;
  return end == 0 ? std::string("(no terminator)") : std::string(buffer, end - 1);
}

// A FILE whose reads hand out a Script's pieces, counting them as
// ScriptSource does.
class ScriptFile {
 public:
  explicit ScriptFile(const Script& script) : source_{&script} {
    file_ = fopencookie(this, "r", {&ScriptFile::read, nullptr, nullptr, nullptr});
  }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile() {
    if (file_ != nullptr) std::fclose(file_);
  }

  FILE* file() const { return file_; }
  std::size_t taken() const { return source_.taken; }
  bool asked_after_end() const { return source_.asked_after_end; }
  bool piece_too_large() const { return source_.piece_too_large; }

 private:
  static ssize_t read(void* self, char* into, std::size_t size) {
    return static_cast<ScriptFile*>(self)->source_.read(into, size);
  }

  ScriptSource source_;
  FILE* file_ = nullptr;
};

constexpr std::size_t most_steps = 4;
// The longest word the stream side reads: its buffer is an array.
constexpr std::size_t longest = 127;

// The C library's "%<most>s" (as majdigit2 and majdigit read), then the next
// byte looked at with getc and put back.
inline std::vector<WordStep> scanf_words(const Script& script, std::size_t most, bool* asked_after_end) {
  ScriptFile in(script);
  const std::string format = " %" + std::to_string(most) + "s";
  std::vector<WordStep> steps;
  for (std::size_t k = 0; k < most_steps; ++k) {
    WordStep step;
    std::vector<char> buffer(most + 1, '\x7f');
    const int got = std::fscanf(in.file(), format.c_str(), buffer.data());
    step.taken = in.taken();
    step.kind = std::ferror(in.file()) ? WordStep::unreadable : got == 1 ? WordStep::word : WordStep::none;
    if (step.kind == WordStep::word) {
      step.bytes = stored(buffer.data(), buffer.size());
      step.next = std::getc(in.file());
      if (step.next != EOF) std::ungetc(step.next, in.file());
      step.looked = in.taken();
    }
    steps.push_back(step);
    if (step.kind != WordStep::word || std::ferror(in.file())) break;
  }
  *asked_after_end = in.asked_after_end();
  return steps;
}

// The stream's word extraction with its width (as majcost reads), then peek();
// `most` is at most `longest`.
inline std::vector<WordStep> stream_words(const Script& script, std::size_t most, bool* asked_after_end) {
  ScriptFile in(script);
  __gnu_cxx::stdio_sync_filebuf<char> buffer_of(in.file());
  std::istream stream(&buffer_of);
  std::vector<WordStep> steps;
  for (std::size_t k = 0; k < most_steps; ++k) {
    WordStep step;
    char buffer[longest + 1];
    std::memset(buffer, '\x7f', sizeof buffer);
    stream >> std::setw(static_cast<int>(most + 1)) >> buffer;
    step.taken = in.taken();
    step.kind = std::ferror(in.file()) ? WordStep::unreadable : !stream ? WordStep::none : WordStep::word;
    if (step.kind == WordStep::word) {
      step.bytes = stored(buffer, most + 1);
      step.next = stream.peek();
      step.looked = in.taken();
    }
    steps.push_back(step);
    if (step.kind != WordStep::word || std::ferror(in.file())) break;
  }
  *asked_after_end = in.asked_after_end();
  return steps;
}

// The reader's side: scan_word (as "%s") or extract_word (as the stream),
// then peek(); notes what it must never do.
struct ReaderWords {
  std::vector<WordStep> steps;
  bool asked_after_end = false;
  bool piece_too_large = false;
  bool overran = false;  // a byte stored past the word's terminator
};

template <std::size_t Size>
ReaderWords reader_words(const Script& script, std::size_t most, bool as_stream) {
  auto in = std::make_unique<reader::Reader<ScriptSource, Size>>(ScriptSource{&script});
  ReaderWords r;
  for (std::size_t k = 0; k < most_steps; ++k) {
    WordStep step;
    std::vector<char> buffer(most + 2, '\x7f');  // one byte more, to see an overrun
    const std::size_t got =
        as_stream ? reader::extract_word(*in, buffer.data(), most) : reader::scan_word(*in, buffer.data(), most);
    r.overran |= buffer[most + 1] != '\x7f' || (got > 0 && buffer[got] != '\0');
    step.taken = in->source().taken;
    step.kind = in->unreadable() ? WordStep::unreadable : got == 0 ? WordStep::none : WordStep::word;
    if (step.kind == WordStep::word) {
      step.bytes.assign(buffer.data(), got);
      step.next = in->peek();
      step.looked = in->source().taken;
    }
    r.steps.push_back(step);
    if (step.kind != WordStep::word || in->unreadable()) break;
  }
  r.asked_after_end = in->source().asked_after_end;
  r.piece_too_large = in->source().piece_too_large;
  return r;
}

}  // namespace oracles
