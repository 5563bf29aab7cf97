// swapsweep's reading of its input: signed 64-bit integers by the standard
// formatted input of std::cin, with its failure rule. The benchmark's
// read-only baseline reads through this same code.
#pragma once

#include <cstdint>
#include <exception>
#include <ios>
#include <iostream>
#include <iterator>
#include <locale>
#include <streambuf>
#include <string>

namespace swapsweep {

struct Input {
  bool failed = false;      // a read has failed: every later read fails as well
  bool unreadable = false;  // the system read of standard input failed

  // Reads a signed 64-bit integer into `into` as the stream's formatted
  // input does: white space is skipped, then the stream's own number parser
  // reads the token. Calling the parser directly saves the stream's set-up
  // for each read. A failed read (malformed, out of range, input ended)
  // leaves `into` unchanged, though the parser would store 0 or a clamped
  // value, and makes every later read fail.
  bool read(std::int64_t& into) {
    if (failed) return false;
    using traits = std::char_traits<char>;
    static const auto& classes = std::use_facet<std::ctype<char>>(std::cin.getloc());
    static const auto& parser = std::use_facet<std::num_get<char>>(std::cin.getloc());
    std::streambuf& in = *std::cin.rdbuf();
    try {
      int next = in.sgetc();
      while (!traits::eq_int_type(next, traits::eof()) &&
             classes.is(std::ctype_base::space, traits::to_char_type(next)))
        next = in.snextc();
      if (traits::eq_int_type(next, traits::eof())) return fail();
      std::ios_base::iostate state = std::ios_base::goodbit;
      long value;
      parser.get(std::istreambuf_iterator<char>(&in), std::istreambuf_iterator<char>(), std::cin, state, value);
      if (state & std::ios_base::failbit) return fail();
      failed = (state & std::ios_base::eofbit) != 0;  // the next read would find the input ended
      into = value;
      return true;
    } catch (const std::exception&) {  // the stream buffer's system read failed (std::ios_base::failure)
      unreadable = true;
      return fail();
    }
  }

 private:
  bool fail() {
    failed = true;
    return false;
  }
};

}  // namespace swapsweep
