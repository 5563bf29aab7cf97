// SPDX-License-Identifier: 0BSD
// conrt's token table, read by the in-process conversion tests and by the
// runs of the tokens fixture alike: every form with its value, the limits of
// each base, and the tokens that are refused. No token holds a blank.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace conrt_tokens {

inline const std::vector<std::pair<std::string, std::int32_t>>& values() {
  static const std::string zeros(240, '0');
  static const std::vector<std::pair<std::string, std::int32_t>> table = {
      // decimal
      {"0", 0},
      {"00", 0},
      {"-0", 0},
      {"+0", 0},
      {"7", 7},
      {"+5", 5},
      {"-17", -17},
      {"007", 7},
      {"2147483647", 2147483647},
      {"+2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483647", -2147483647},
      {"0000000002147483647", 2147483647},
      {"-00000000002147483648", INT32_MIN},
      {zeros + "42", 42},
      {"0000000000000000000000000000000000000000042", 42},
      {"1000000000", 1000000000},
      {"999999999", 999999999},
      // 255 bytes, the longest token
      {std::string(253, '0') + "42", 42},
      {"-" + std::string(244, '0') + "2147483648", INT32_MIN},
      {"$" + std::string(246, '0') + "FFFFFFFF", -1},
      {"-%" + std::string(252, '0') + "1", -1},
      // hexadecimal
      {"$1F", 31},
      {"$1f", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {"$ff", 255},
      {"$0", 0},
      {"0x0", 0},
      {"$FFFFFFFF", -1},
      {"0xffffffff", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"+$7FFFFFFF", INT32_MAX},
      {"-$1", -1},
      {"-$FFFFFFFF", 1},
      {"-0x10", -16},
      {"-0x80000000", INT32_MIN},
      {"+$10", 16},
      {"$" + zeros + "ABC", 0xABC},
      {"0x00000000FFFFFFFF", -1},
      // binary
      {"%101", 5},
      {"%0", 0},
      {"-%0", 0},
      {"-%1", -1},
      {"%" + std::string(32, '1'), -1},
      {"%1" + std::string(31, '0'), INT32_MIN},
      // octal
      {"&17", 15},
      {"&0", 0},
      {"&37777777777", -1},
      {"&20000000000", INT32_MIN},
      {"-&10", -8},
  };
  return table;
}

inline const std::vector<std::string>& refused() {
  static const std::vector<std::string> table = {
      // too large for the base
      "2147483648",
      "+2147483648",
      "-2147483649",
      "4294967296",
      "9999999999",
      "-9999999999",
      "99999999999",
      "99999999999999999999999",
      "00000000002147483648",
      "$100000000",
      "0x100000000",
      "-$100000000",
      "%1" + std::string(32, '0'),
      "&40000000000",
      "$" + std::string(9, 'F'),
      std::string(245, '0') + "2147483648",
      std::string(254, '0') + "x",
      "-" + std::string(253, '0') + "-",
      // a sign or prefix without digits
      "-",
      "+",
      "$",
      "%",
      "&",
      "0x",
      "0X",
      "-0x",
      "+$",
      "-%",
      "-&",
      // a byte that is no digit of the base
      "12a",
      "1.5",
      "3,4",
      "1-",
      "x",
      "0x1G",
      "$G",
      "%102",
      "%2",
      "&8",
      "&9",
      "0b1",
      "0xx1",
      "$-1",
      "--1",
      "+-5",
      "-+5",
      "0x-1",
      "1e5",
      "\xC8",
      "5\xC8",
      "5\x7F",
      "12abc",
      "0$1",
  };
  return table;
}

}  // namespace conrt_tokens
