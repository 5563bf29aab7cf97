// SPDX-License-Identifier: 0BSD
// One program run as a judged case runs: its standard streams on files, under
// a wall-clock, a memory and an output limit, its whole process tree watched
// and, when it ends, killed.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

namespace judge {

struct Limits {
  double seconds = 2;       // wall-clock; the processor time ends a second after it
  long memory_kib = 0;      // the tree's resident memory; 0 for none
  rlim_t output_bytes = 0;  // the longest file the program may write; 0 for no limit
  int processor = -1;       // the one processor it runs on, -1 for any
};

struct Run {
  int exec_error = 0;  // errno of a program that could not be started, else 0
  bool timed_out = false;
  bool over_memory = false;
  int status = 0;  // as waitpid gives it
  double seconds = 0;
  long peak_kib = 0;  // the largest resident memory seen of the tree, or of one of its processes
};

// Runs `argv` (argv[0] the program's path) with `input`, `output` and `error`
// as its standard streams, until the program ends or passes a limit, then
// kills every process below this one. This process must be the reaper of its
// descendants (become_reaper) and have no other children.
Run run_tree(const std::vector<std::string>& argv, int input, int output, int error, const Limits& limits);

}  // namespace judge
