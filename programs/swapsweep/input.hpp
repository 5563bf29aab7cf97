// swapsweep's reading of its input: signed 64-bit integers by the standard
// formatted input of std::cin, with its failure rule. The benchmark's
// read-only baseline reads through this same code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <ios>
#include <iostream>
#include <locale>
#include <streambuf>
#include <string>
#include <vector>

namespace swapsweep {

class Input {
 public:
  bool failed = false;      // a read has failed: every later read fails as well
  bool unreadable = false;  // the system read of standard input failed

  // Reads a signed 64-bit integer into `into` as the stream's formatted
  // input does: white space is skipped by the stream's character classes,
  // then the standard number parser reads the token with the stream's
  // locale and flags. The bytes are taken from std::cin's stream buffer
  // into a buffer of this reader first, as the stream buffer delivers them,
  // so that the parser works on plain characters instead of one stream
  // buffer call per character. A failed read (malformed, out of range,
  // input ended) leaves `into` unchanged, though the parser would store 0 or
  // a clamped value, and makes every later read fail.
  // Inlined where it is called; fetching more bytes stays out of line.
  [[gnu::always_inline]] bool read(std::int64_t& into) {
    if (failed) return false;
    for (;;) {
      while (start_ < end_ && space(buffer_[start_])) ++start_;
      if (start_ < end_) break;
      if (ended_) return fail();
      refill();
    }
    // While the parser runs into the end of what has arrived, the token may
    // go on: more is fetched, and the token parsed again once a byte that
    // can end it has come (a byte other than a digit).
    std::ios_base::iostate state;
    long value;
    const char* stop;
    for (;;) {
      state = std::ios_base::goodbit;
      stop = parser_.get(buffer_.data() + start_, buffer_.data() + end_, std::cin, state, value);
      if (!(state & std::ios_base::eofbit) || ended_) break;
      std::size_t fresh;
      do fresh = refill();
      while (!ended_ && std::all_of(buffer_.data() + fresh, buffer_.data() + end_, digit));
    }
    start_ = static_cast<std::size_t>(stop - buffer_.data());
    if (state & std::ios_base::failbit) return fail();
    if (state & std::ios_base::eofbit) {
      // The token ran to the end of the input. If that end was a failed
      // system read, the stream would have failed reading on.
      if (unreadable) return fail();
      failed = true;
    }
    into = value;
    return true;
  }

 private:
  using traits = std::char_traits<char>;

  // The standard number parser for characters in memory (the stream's own
  // one reads through a stream buffer iterator).
  struct Parser final : std::num_get<char, const char*> {
    Parser() : std::num_get<char, const char*>(1) {}
  };

  bool space(char c) const { return (classes_[static_cast<unsigned char>(c)] & std::ctype_base::space) != 0; }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool fail() {
    failed = true;
    return false;
  }

  // Moves the unread bytes to the front, makes room, and appends what the
  // stream buffer holds, which takes one system read when it is empty; a
  // failed system read ends the input. Returns where the new bytes start.
  [[gnu::noinline]] std::size_t refill() {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    if (end_ == buffer_.size()) squeeze_token();
    if (end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
    std::streambuf& in = *std::cin.rdbuf();
    try {
      if (traits::eq_int_type(in.sgetc(), traits::eof())) {
        ended_ = true;
        return end_;
      }
      const std::streamsize room = static_cast<std::streamsize>(buffer_.size() - end_);
      const std::size_t fresh = end_;
      const std::streamsize waiting = std::max<std::streamsize>(in.in_avail(), 1);  // at least the byte just seen
      end_ += static_cast<std::size_t>(in.sgetn(buffer_.data() + end_, std::min(waiting, room)));
      return fresh;
    } catch (const std::exception&) {  // the stream buffer's system read failed (std::ios_base::failure)
      unreadable = ended_ = true;
      return end_;
    }
  }

  // The buffer is full of one token that has not ended: a sign and digits,
  // as the parser took them all. Leading zeros beyond one and significant
  // digits beyond 20 (already more than 64 bits hold) cannot change what it
  // reads, so they are dropped: a token of any length then takes no more
  // than the buffer, as the stream itself reads it in bounded memory.
  void squeeze_token() {
    char* const token = buffer_.data();
    std::size_t from = 0, to = 0;
    if (from < end_ && !digit(token[from])) token[to++] = token[from++];  // the sign
    std::size_t zeros = 0;
    while (from < end_ && token[from] == '0') ++from, ++zeros;
    if (zeros > 0) token[to++] = '0';
    for (std::size_t kept = 0; from < end_ && kept < 20; ++kept) token[to++] = token[from++];
    end_ = to;
  }

  // The stream's character classes, as the table its ctype facet tests with.
  const std::ctype_base::mask* classes_ = std::use_facet<std::ctype<char>>(std::cin.getloc()).table();
  const Parser parser_;
  std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 16);
  std::size_t start_ = 0, end_ = 0;  // the bytes not yet read
  bool ended_ = false;               // no more bytes will come
};

}  // namespace swapsweep
