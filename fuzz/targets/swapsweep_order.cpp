// SPDX-License-Identifier: 0BSD
// swapsweep's exchange order against the literal exchange sort, on up to 160
// records (the literal sort is quadratic). Input: a configuration byte
// (bits 0-2 how positions are written, bit 7 to hold them in 32 bits), a
// byte for the spread of the spread-out form, then the positions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange_order.hpp"
#include "exchange_sort.hpp"
#include "fuzz_input.hpp"

namespace {

constexpr std::size_t most_records = 160;

// `width` bytes, little-endian, sign-extended from their top bit.
std::int64_t signed_value(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < width; ++i) bits |= std::uint64_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  const unsigned shift = static_cast<unsigned>(64 - 8 * width);
  return static_cast<std::int64_t>(bits << shift) >> shift;
}

// The positions written in one of several forms, most of them tie-heavy,
// which is where the exchange sort's order shows.
std::vector<std::int64_t> positions(std::uint8_t form, std::uint8_t spread, const std::string& bytes) {
  std::vector<std::int64_t> position;
  const std::size_t width = form == 2 ? 8 : form == 3 ? 4 : form == 4 ? 2 : 1;
  for (std::size_t at = 0; at + width <= bytes.size() && position.size() < most_records; at += width) {
    const std::int64_t v = signed_value(bytes, at, width);
    switch (form) {
      case 0: position.push_back(v % 3); break;                                   // three values: ties everywhere
      case 5: position.push_back(v * (std::int64_t{1} << (spread % 56))); break;  // few values, far apart
      case 6: position.push_back(v < 0 ? INT64_MIN + (v + 128) : INT64_MAX - v); break;  // at the ends of the range
      default: position.push_back(v);
    }
  }
  return position;
}

std::string show(const std::vector<std::int64_t>& position, const std::vector<std::uint32_t>& got,
                 const std::vector<std::uint32_t>& want) {
  std::string s = "positions";
  for (const auto p : position) s += " " + std::to_string(p);
  s += "\n  fast   ";
  for (const auto i : got) s += " " + std::to_string(i);
  s += "\n  literal";
  for (const auto i : want) s += " " + std::to_string(i);
  return s;
}

// The order on the positions as 64-bit values, or, when the control byte's
// top bit asks and every position fits, as 32-bit ones: the program holds
// them so then. One of the two per run, to keep the runs short.
std::vector<std::uint32_t> fast_order(const std::vector<std::int64_t>& position, bool narrow) {
  std::vector<std::int32_t> narrowed;
  for (const auto p : position)
    if (narrow && p == static_cast<std::int32_t>(p)) narrowed.push_back(static_cast<std::int32_t>(p));
  if (narrow && narrowed.size() == position.size())
    return swapsweep::exchange_order(swapsweep::View<std::int32_t>(narrowed));
  return swapsweep::exchange_order(swapsweep::View<std::int64_t>(position));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t config = input.byte(), spread = input.byte();
  const std::vector<std::int64_t> position = positions(config % 8 % 7, spread, input.rest());
  const std::vector<std::uint32_t> want = swapsweep::literal_exchange_order(position);
  const std::vector<std::uint32_t> got = fast_order(position, config & 128u);
  if (got != want) fuzz::differ("the exchange order differs from the exchange sort", show(position, got, want));
  return 0;
}
