# SPDX-License-Identifier: 0BSD
# Shared by the Linux cross toolchains: Debian's cross compiler for
# SUITE_TRIPLE, its libraries under /usr/<triple>, and, where SUITE_QEMU_NAME
# names one, qemu-user running the target's programs with that folder as the
# root of its loader and libraries (without, the target's programs run on this
# machine as they are). The test programs stay native; the programs under
# test start through CMAKE_CROSSCOMPILING_EMULATOR (ctest, custom commands,
# the harness).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${SUITE_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SUITE_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(SUITE_QEMU_NAME)
  find_program(SUITE_QEMU ${SUITE_QEMU_NAME} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_QEMU} -L /usr/${SUITE_TRIPLE})
endif()
# The matching binutils name the lines of an error place.
find_program(CMAKE_ADDR2LINE ${SUITE_TRIPLE}-addr2line REQUIRED)
