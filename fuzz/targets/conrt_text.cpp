// SPDX-License-Identifier: 0BSD
// conrt's token conversion and decimal formatting against plain step-by-step
// references (conrt_text.hpp). The input is one token (1 to 255 bytes, the longest the
// runtime hands over; longer inputs are cut there); its first four bytes are
// also a value to format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "conrt_text.hpp"
#include "fuzz_input.hpp"
#include "number_text.hpp"

namespace {

constexpr std::int32_t untouched = 12345;

void compare_conversion(const std::string& token, const char* which,
                        bool (*convert)(const std::uint8_t*, int, std::int32_t*)) {
  std::int32_t value = untouched;
  const bool ok = convert(reinterpret_cast<const std::uint8_t*>(token.data()), static_cast<int>(token.size()), &value);
  const std::optional<std::int32_t> expected = oracles::literal_parse(token);
  const std::string got = ok ? std::to_string(value) : "refused";
  const std::string want = expected ? std::to_string(*expected) : "refused";
  if (got != want) fuzz::differ(which, "token " + fuzz::quoted(token) + ": " + got + ", expected " + want);
  if (!ok && value != untouched) fuzz::differ("a refused token stored a value", fuzz::quoted(token));
}

void compare_formatting(std::int32_t value) {
  // An area of exactly the longest text: a write outside it is a finding of
  // the address sanitizer.
  char area[conrt::detail::decimal_limit];
  char* const end = area + sizeof area;
  char* const start = conrt::detail::format_decimal(value, end);
  const std::string got(start, end), want = oracles::literal_decimal(value);
  if (got != want || want != std::to_string(value))
    fuzz::differ("format_decimal", std::to_string(value) + " written as " + got);
  if (conrt::detail::decimal_length(value) != static_cast<int>(want.size()))
    fuzz::differ("decimal_length", std::to_string(value) + ": " + std::to_string(conrt::detail::decimal_length(value)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string token(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  compare_conversion(token, "parse_int", conrt::detail::parse_int);
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  compare_formatting(static_cast<std::int32_t>(bits));
  if (const auto value = oracles::literal_parse(token)) compare_formatting(*value);
  return 0;
}
