// SPDX-License-Identifier: 0BSD
// The bit counts and the byte order of one 64-bit word, for C++17 (which has
// no <bit> of these), and sums and differences that tell when they overflow:
// each one instruction or two under GCC and clang, and portable code under
// other compilers.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "config.hpp"

namespace platform {

namespace portable {

// The same counts without the compiler's built-ins: the fallback where there
// are none, and the tests' reference for the built-ins.
constexpr int trailing_zeros(std::uint64_t word) {
  int count = 0;
  for (; count < 64 && (word >> count & 1) == 0; ++count) {
  }
  return count;
}

constexpr int bit_width(std::uint64_t value) {
  int width = 0;
  for (; width < 64 && value >> width != 0; ++width) {
  }
  return width;
}

constexpr std::uint64_t byte_swap(std::uint64_t word) {
  std::uint64_t swapped = 0;
  for (int byte = 0; byte < 8; ++byte) swapped |= (word >> 8 * byte & 0xff) << 8 * (7 - byte);
  return swapped;
}

// a + b and a - b of a signed type into *result; true when the exact value
// leaves the type (*result then holds it modulo 2^bits, as the built-ins
// leave it).
template <class T>
constexpr bool add_overflows(T a, T b, T* result) {
  using Bits = std::make_unsigned_t<T>;
  *result = static_cast<T>(static_cast<Bits>(a) + static_cast<Bits>(b));
  return b > 0 ? a > std::numeric_limits<T>::max() - b : a < std::numeric_limits<T>::min() - b;
}

template <class T>
constexpr bool sub_overflows(T a, T b, T* result) {
  using Bits = std::make_unsigned_t<T>;
  *result = static_cast<T>(static_cast<Bits>(a) - static_cast<Bits>(b));
  return b < 0 ? a > std::numeric_limits<T>::max() + b : a < std::numeric_limits<T>::min() + b;
}

}  // namespace portable

// The number of 0 bits below the lowest 1 bit of `word`, which is not 0.
inline int trailing_zeros(std::uint64_t word) {
#if PLATFORM_GNU_BUILTINS
  return __builtin_ctzll(word);
#else
  return portable::trailing_zeros(word);
#endif
}

// The number of bits `value` needs: 0 for 0, else one more than the place
// of its highest 1 bit.
inline int bit_width(std::uint64_t value) {
#if PLATFORM_GNU_BUILTINS
  return value == 0 ? 0 : 64 - __builtin_clzll(value);
#else
  return portable::bit_width(value);
#endif
}

// `word` as read from eight bytes in memory, turned so that the first of
// them is its lowest byte, whatever the machine's byte order.
inline std::uint64_t first_byte_lowest(std::uint64_t word) {
#if !PLATFORM_BIG_ENDIAN
  return word;
#elif PLATFORM_GNU_BUILTINS
  return __builtin_bswap64(word);
#else
  return portable::byte_swap(word);
#endif
}

template <class T>
inline bool add_overflows(T a, T b, T* result) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
#if PLATFORM_GNU_BUILTINS
  return __builtin_add_overflow(a, b, result);
#else
  return portable::add_overflows(a, b, result);
#endif
}

template <class T>
inline bool sub_overflows(T a, T b, T* result) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
#if PLATFORM_GNU_BUILTINS
  return __builtin_sub_overflow(a, b, result);
#else
  return portable::sub_overflows(a, b, result);
#endif
}

}  // namespace platform
