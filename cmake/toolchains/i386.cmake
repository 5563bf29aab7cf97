# SPDX-License-Identifier: 0BSD
# Linux i386 (32-bit x86), built by g++-i686-linux-gnu and run natively on an
# x86-64 machine, on the i386 C library that multiarch installs beside the
# machine's own (dpkg --add-architecture i386; libc6:i386): no emulator.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_TRIPLE i686-linux-gnu)
set(SUITE_PLATFORM linux-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
# Position-independent i386 code reaches a switch's jump table through labels
# of the assembler's own (".L102"), which stay in the symbol table; addr2line
# would name a place by such a label instead of its function. The linker
# leaves them out.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--discard-locals)
