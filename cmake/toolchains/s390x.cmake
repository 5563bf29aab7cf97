# SPDX-License-Identifier: 0BSD
# Linux s390x (big-endian), built by g++-s390x-linux-gnu, run by qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SUITE_TRIPLE s390x-linux-gnu)
set(SUITE_QEMU_NAME qemu-s390x)
set(SUITE_PLATFORM linux-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
