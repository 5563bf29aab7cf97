// The first instruction of the program's main function, which the stack walk
// ends at: the frame whose function starts there is main's, and its return
// address, the last one taken, lies in the start-up code. main is found by
// its linker name (with the system's prefix for C names, "_" on 32-bit
// Windows), as the language lets no program take main's address.
#pragma once

#include <cstdint>

#define PLATFORM_STRING_(text) #text
#define PLATFORM_LINKER_NAME_(prefix, name) PLATFORM_STRING_(prefix) name
extern "C" int platform_main_(int, char**) __asm__(PLATFORM_LINKER_NAME_(__USER_LABEL_PREFIX__, "main"));

namespace platform {

inline std::uintptr_t main_start() { return reinterpret_cast<std::uintptr_t>(&platform_main_); }

}  // namespace platform
