# Windows i686 (32 bits), built by MinGW-w64 and run by 32-bit wine (wine32,
# of the i386 architecture by multiarch), in a 32-bit wine prefix of its own.
#
# As for Windows x86-64 (windows.cmake): the -posix variant of the compiler,
# and everything linked statically. The back-trace is walked through the DWARF
# unwind tables by the compiler's own unwinder (docs/building.md).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_PLATFORM windows-i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The one-file bundles are compiled as a Windows judge compiles them.
set(SUITE_BUNDLE_FLAGS -static)

# 32-bit wine with a 32-bit prefix inside the build folder (made on first
# use), silent, and with no display: the programs are console programs.
find_program(SUITE_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(SUITE_ENV env REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_ENV} WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEARCH=win32 WINEDEBUG=-all DISPLAY=
  ${SUITE_WINE})
find_program(CMAKE_ADDR2LINE i686-w64-mingw32-addr2line REQUIRED)
