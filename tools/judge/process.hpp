// SPDX-License-Identifier: 0BSD
// The processes below the judge: found through /proc, measured and ended.
//
// The judge and each case's supervisor are reapers of their descendants
// (PR_SET_CHILD_SUBREAPER): a process whose parent ends is handed to the
// nearest of them, so that every process a program starts, in a session of
// its own or not, stays below the supervisor of its case until it is killed.
#pragma once

#include <sys/types.h>

#include <vector>

namespace judge {

struct Process {
  pid_t pid = 0;
};

// Every process below `root` (children, theirs, and so on), leaving out the
// subtrees of the processes in `spared`. Read from /proc/<pid>/stat of every
// process: the kernel may have no list of a process's children.
std::vector<Process> descendants(pid_t root, const std::vector<pid_t>& spared = {});

// The memory the processes hold: the sum of their own resident pages
// (anonymous and shared memory) and the largest of their resident file
// pages, so that the program's code, which forked processes share, counts
// once.
long tree_memory_kib(const std::vector<Process>& processes);

// The peak resident memory of this process's own image, since its exec
// (VmHWM); 0 when /proc does not say.
long image_peak_kib();

// Kills every process below this one (but those in `spared` and below them)
// and reaps those that become this one's children, until none is left or
// `patience_ms` have passed (a process in an uninterruptible wait can take
// its time to die). Needs this process to be a reaper of its descendants.
// Returns true when none is left.
bool end_descendants(const std::vector<pid_t>& spared = {}, int patience_ms = 10000);

// Makes this process the reaper of its descendants. False when the system
// refuses.
bool become_reaper();

}  // namespace judge
