// SPDX-License-Identifier: 0BSD
// The first instruction of the program's main function, where the stack walk
// ends (config.hpp, "The program's image"): the frame whose function starts
// there is main's, and its return address, the last one taken, lies in the
// start-up code. main is declared by its linker name, as the language lets no
// program take main's address.
#pragma once

#include <cstdint>

#include "config.hpp"

extern "C" int platform_main_(int, char**) __asm__(PLATFORM_MAIN_NAME);

namespace platform {

inline std::uintptr_t main_start() { return reinterpret_cast<std::uintptr_t>(&platform_main_); }

}  // namespace platform
