# SPDX-License-Identifier: 0BSD
# Windows i686 (32 bits), built by MinGW-w64 and run by 32-bit wine (wine32,
# of the i386 architecture by multiarch), in a 32-bit wine prefix of its own.
# The back-trace is walked through the DWARF unwind tables by the compiler's
# own unwinder (docs/building.md).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_TRIPLE i686-w64-mingw32)
set(SUITE_PLATFORM windows-i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# 32-bit wine with a 32-bit prefix inside the build folder (made on first
# use), silent, and with no display: the programs are console programs.
find_program(SUITE_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_ENV} WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEARCH=win32 WINEDEBUG=-all DISPLAY=
  ${SUITE_WINE})
