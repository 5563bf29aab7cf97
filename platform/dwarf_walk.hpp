// SPDX-License-Identifier: 0BSD
// The stack walk through the DWARF unwind tables by the compiler's own
// unwinder, where the system has no walk of its own that serves (config.hpp,
// PLATFORM_DWARF_WALK): each frame's return address, innermost first, ending
// with main's return into the start-up code, which lies in the frame after
// main's: in the C library's image when that is a library of its own, in the
// program's image under a static link and on Windows.
#pragma once

// Outside the guard, as the other local headers: a one-file bundle folds
// each header in once, at its first include, and windows_trace.cpp needs
// main_start.hpp where this walk is not built.
#include "config.hpp"
#include "main_start.hpp"
#if PLATFORM_DWARF_WALK

#include <unwind.h>

#include <cstdint>

namespace platform::dwarf {

struct Walk {
  bool (*take)(std::uintptr_t, void*);
  void* data;
  bool returns_from_main;
};

inline _Unwind_Reason_Code take_frame(_Unwind_Context* context, void* data) {
  auto& walk = *static_cast<Walk*>(data);
  int before_instruction = 0;
  const std::uintptr_t address = _Unwind_GetIPInfo(context, &before_instruction);
  if (address == 0 || !walk.take(address, walk.data) || walk.returns_from_main) return _URC_END_OF_STACK;
  walk.returns_from_main = _Unwind_GetRegionStart(context) == main_start();
  return _URC_NO_REASON;
}

inline void walk_stack(bool (*take)(std::uintptr_t address, void* data), void* data) {
  Walk walk{take, data, false};
  _Unwind_Backtrace(take_frame, &walk);
}

}  // namespace platform::dwarf

#endif  // PLATFORM_DWARF_WALK
