// SPDX-License-Identifier: 0BSD
// Included ahead of every source of a program in the persistent fuzzing build
// (fuzz/CMakeLists.txt, SUITE_FUZZ_DRIVER): the program's static storage, and
// that of the libraries it is built with, goes into two sections of its own,
// so that the driver (persistent.cpp) can put it back as it was at start-up
// before each run; its code goes into a third, so that the driver can tell
// whether a run was stopped in the program's own code, where it may be cut
// short, or in the C library's or a sanitizer's, where it may not. The
// sources themselves are compiled as they stand.
#pragma clang section bss = "suite_state_bss" data = "suite_state_data" text = "suite_state_text"
