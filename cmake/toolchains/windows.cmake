# SPDX-License-Identifier: 0BSD
# Windows x86-64, built by MinGW-w64 and run by wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SUITE_TRIPLE x86_64-w64-mingw32)
set(SUITE_PLATFORM windows-x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# wine with its own prefix inside the build folder (made on first use),
# silent, and with no display: the programs are console programs.
find_program(SUITE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SUITE_WINE NAMES wine64 wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_ENV} WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all DISPLAY= ${SUITE_WINE})
