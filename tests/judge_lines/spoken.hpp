// SPDX-License-Identifier: 0BSD
// Put before a bundle by -include: a line written before main starts, so
// that every program's output differs from its answer.
#include <cstdio>

static const int judge_line_spoken = std::puts("spoken before main");
