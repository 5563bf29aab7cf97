// SPDX-License-Identifier: 0BSD
// A checked program's run-time error message named line by line: the steps
// conrt-symbolize takes, shared with conrt-judge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "message.hpp"

namespace symbolize {

struct Symbolized {
  Message message;
  std::vector<Places> places;  // one entry per address of lookups(message)
  std::string text;            // the message again, each address named (annotate)
};

// Finds the run-time error message in `output`, written by `program`, and
// names its addresses through addr2line, reading the debug information from
// the program itself or from its separate debug file (debug_file_for).
// Refuses a message that cannot come from this build of the program: an
// address (other than main's return, which lies in the C library) outside
// the program's code, or one where the program has no function. Returns ""
// and fills `named`, or one line saying why not.
std::string symbolize_output(const std::string& program, std::string_view output, Symbolized* named);

// The file that holds `program`'s debug information: the program itself when
// it carries it, else the first of these that exists, carries it and has
// the program's build-id: <bin>/../lib/debug/.build-id/<xx>/<rest>.debug and
// /usr/lib/debug/.build-id/<xx>/<rest>.debug (by the GNU build-id), then
// <bin>/<link>, <bin>/.debug/<link> and /usr/lib/debug<bin>/<link> (by the
// .gnu_debuglink name), <bin> being the program's folder. Returns "" and
// says why in `problem` when there is none.
std::string debug_file_for(const std::string& program, std::string* problem);

}  // namespace symbolize
