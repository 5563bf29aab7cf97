// SPDX-License-Identifier: 0BSD
// conrt's read paths and its pending-error rule, through small fixture
// programs:
//   stored:  the tokens fixture that also tells, on standard error, what each
//            read_int stored before its io_check;
//   pending: one operation performed while error 106 is pending
//            (tests/fixtures/pending_modes.hpp).
// Categories: every failing token (by its syntax, by its magnitude in each
// base, a decimal one of at most ten digits that the inline read takes) at
// every position of the 256-byte input buffer, so that each is refused by the
// inline read and by the full one, at the buffer's last byte and split by a
// refill, with 0 stored and error 106; every operation that reads or writes,
// on each of its paths, with an error pending: nothing read, nothing written,
// 0 stored, the error kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect.hpp"
#include "pending_modes.hpp"
#include "target.hpp"

namespace {

constexpr int buffer_size = 256;

// The input that puts `token` at `position` of the second 256-byte buffer,
// followed by " 7" and enough blanks to fill that buffer, and what the
// stored fixture then tells and writes: the count, a token "1" at the
// buffer's first byte where there is room for it (so that the failing token
// is read from inside the buffer, where the inline read takes it when 17
// bytes or more are left), then 0 for the failing token; error 106 stops it.
struct Layout {
  std::string input, told, out;
};

Layout layout(const std::string& token, int position) {
  const std::string first_buffer(buffer_size - 1, ' '), rest = " 7" + std::string(buffer_size, ' ');
  if (position < 2) {
    return {"2" + first_buffer + std::string(static_cast<std::size_t>(position), ' ') + token + rest, "2\n0\n", ""};
  }
  return {"3" + first_buffer + "1" + std::string(static_cast<std::size_t>(position - 1), ' ') + token + rest,
          "3\n1\n0\n", "1\r\n"};
}

void expect_refused_at_every_position(const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    for (int position = 0; position < buffer_size; ++position) {
      if (!harness::kept_under_emulator(position, buffer_size)) continue;
      SCOPED_TRACE("token " + ::testing::PrintToString(token) + " at " + std::to_string(position));
      const Layout l = layout(token, position);
      harness::Result result = harness::run(harness::fixture("stored"), l.input);
      ASSERT_EQ(result.err, l.told);
      result.err.clear();
      harness::expect_checked(result, l.out, 106, -1);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(ReadPaths, RefusedBySyntaxAtEveryPosition) {
  expect_refused_at_every_position({
      "-",   "+",    "$",    "0x", "-%", "&", "12a",   "1.5",   "3,4",         "1-",           "--1",
      "+-5", "0x1G", "%102", "&8", "$G", "x", "5\xC8", "5\x7F", "1234567890x", "12345678901x", "0000000000000000x",
  });
}

// The bytes next to the decimal digits ('/' and ':') and next to the signs
// ('*', ',' between them, and '.'), each as a token of one byte and as the
// last byte of a token, short or ten digits long: a range test of the digits
// or the signs that reaches one byte too far reads them as a digit or a sign.
// And '!', the byte just above the blanks, after a lone digit with a sign
// and without: a test of a token's end that reaches one byte too far ends
// the token before it.
TEST(ReadPaths, RefusedByTheBytesNextToTheDigitsAndSignsAtEveryPosition) {
  expect_refused_at_every_position({
      "/",   ":",   "*",   ",",   ".",   "5/",  "5:",          "0/",          "9:",          "5*",  "5,",  "5.", "-5:",
      "+5/", "-/",  "+:",  "*5",  ",5",  ".5",  "1234567890/", "1234567890:", "-999999999:", "$9:", "$/",  "$@", "$`",
      "$g",  "$F@", "$fg", "0x:", "&7:", "%1:", "-:",          "+/",          "5!",          "-5!", "+0!",
  });
}

TEST(ReadPaths, RefusedByMagnitudeInDecimalAtEveryPosition) {
  // Ten digits at most: the inline read's own refusals, where 17 bytes or
  // more follow the token's first byte; then longer ones.
  expect_refused_at_every_position({
      "2147483648",
      "+2147483648",
      "-2147483649",
      "4294967296",
      "9999999999",
      "-9999999999",
      "99999999999",
      "00000000002147483648",
      "-000000000002147483649",
  });
}

TEST(ReadPaths, RefusedByMagnitudeInEachOtherBaseAtEveryPosition) {
  expect_refused_at_every_position({
      "$100000000",
      "0x100000000",
      "-$100000000",
      "$FFFFFFFFF",
      "%1" + std::string(32, '0'),
      "&40000000000",
      "&77777777777",
  });
}

struct PendingCase {
  const char* name;
  PendingMode mode;
  std::string rest;  // the input after the mode and the malformed token
  std::string told;  // what the fixture tells after the operation
};

// Each operation with error 106 pending: the operation reads nothing (the
// next read gets 5), writes nothing (the output is that 5 alone), stores 0,
// and leaves the error as it was.
TEST(PendingError, EveryOperationOnEveryPathDoesNothing) {
  const std::string room(40, ' ');  // the next token well inside the buffer
  const std::vector<PendingCase> table = {
      {"read_int, inline", PendingMode::read_int_inline, " 5" + room + "6\n", "stored 0\npending 106\n"},
      {"read_int, full", PendingMode::read_int_full, " $5 6\n", "stored 0\npending 106\n"},
      {"read_int, full at the buffer's end", PendingMode::read_int_full, " 5 6\n", "stored 0\npending 106\n"},
      {"read_ln", PendingMode::read_ln, " 5\n6\n", "pending 106\n"},
      {"write_int, one digit", PendingMode::write_int_digit, " 5" + room, "pending 106\n"},
      {"write_int, inline", PendingMode::write_int_inline, " 5" + room, "pending 106\n"},
      {"write_int, full", PendingMode::write_int_full, " 5" + room, "pending 106\n"},
      {"write_char, inline", PendingMode::write_char_inline, " 5" + room, "pending 106\n"},
      {"write_char, full", PendingMode::write_char_full, " 5" + room, "pending 106\n"},
      {"write_str", PendingMode::write_str, " 5" + room, "pending 106\n"},
      {"write_str, padded", PendingMode::write_str_padded, " 5" + room, "pending 106\n"},
      {"write_ln", PendingMode::write_ln, " 5" + room, "pending 106\n"},
  };
  // Under wine the runs on a terminal cannot be made; they are reported as skipped below.
  std::vector<harness::Sink> sinks = {harness::Sink::file};
  if (!harness::windows()) sinks.push_back(harness::Sink::terminal);
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    const std::string input = std::to_string(static_cast<int>(c.mode)) + " x" + c.rest;
    for (const harness::Sink sink : sinks) {
      harness::Result result = harness::run(harness::fixture("pending"), input, {.sink = sink});
      EXPECT_EQ(result.err, c.told);
      result.err.clear();
      harness::expect_checked(result, "5\r\n", 0);
    }
  }
  SKIP_ON_TARGET(harness::windows(), std::string("the runs on a terminal: ") + harness::terminal_under_wine);
}

}  // namespace
