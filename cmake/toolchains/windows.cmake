# Windows x86-64, built by MinGW-w64 and run by wine.
#
# The -posix variant of the compiler: its threads are winpthreads, the model
# of the MinGW distributions Windows judges install, so a bundle compiled
# here meets the same library a judge links. Everything links statically:
# a program is then one .exe that needs no DLL beside it, under wine or on
# Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SUITE_PLATFORM windows-x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The one-file bundles are compiled as a Windows judge compiles them.
set(SUITE_BUNDLE_FLAGS -static)

# wine with its own prefix inside the build folder (made on first use),
# silent, and with no display: the programs are console programs.
find_program(SUITE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SUITE_WINE NAMES wine64 wine REQUIRED)
find_program(SUITE_ENV env REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_ENV} WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all DISPLAY= ${SUITE_WINE})
find_program(CMAKE_ADDR2LINE x86_64-w64-mingw32-addr2line REQUIRED)
