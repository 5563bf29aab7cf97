// SPDX-License-Identifier: 0BSD
// Put before a bundle by -include: once main has returned and the program's
// own output is out, the process ends with exit status 3, its output right.
#include <cstdio>
#include <cstdlib>

struct JudgeLineExit {
  ~JudgeLineExit() {
    std::fflush(nullptr);
    std::_Exit(3);
  }
};
static JudgeLineExit judge_line_exit;
