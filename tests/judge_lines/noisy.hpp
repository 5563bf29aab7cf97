// SPDX-License-Identifier: 0BSD
// Put before a bundle by -include: a function never called, which -Wall
// reports; every bundle then compiles with a diagnostic.
static void judge_line_never_called() {}
