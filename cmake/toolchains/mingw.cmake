# SPDX-License-Identifier: 0BSD
# Shared by the Windows toolchains: MinGW-w64 for the target SUITE_TRIPLE
# names, everything linked statically, and that target's own tools. Included
# by windows.cmake and windows-i686.cmake, each of which then says how wine
# runs its programs.
#
# The -posix variant of the compiler: its threads are winpthreads, the model
# of the MinGW distributions Windows judges install, so a bundle compiled
# here meets the same library a judge links. Everything links statically:
# a program is then one .exe that needs no DLL beside it, under wine or on
# Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${SUITE_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUITE_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SUITE_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The one-file bundles are compiled as a Windows judge compiles them.
set(SUITE_BUNDLE_FLAGS -static)
find_program(SUITE_ENV env REQUIRED)
find_program(CMAKE_ADDR2LINE ${SUITE_TRIPLE}-addr2line REQUIRED)
