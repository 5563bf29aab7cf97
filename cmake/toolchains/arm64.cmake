# SPDX-License-Identifier: 0BSD
# Linux arm64 (little-endian), built by g++-aarch64-linux-gnu, run by qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SUITE_TRIPLE aarch64-linux-gnu)
set(SUITE_QEMU_NAME qemu-aarch64)
set(SUITE_PLATFORM linux-arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
