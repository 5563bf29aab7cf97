# Linux i386 (32-bit x86), built by g++-i686-linux-gnu and run natively on an
# x86-64 machine, on the i386 C library that multiarch installs beside the
# machine's own (dpkg --add-architecture i386; libc6:i386): no emulator.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_TRIPLE i686-linux-gnu)
set(SUITE_PLATFORM linux-i386)
set(SUITE_DEBIAN_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
