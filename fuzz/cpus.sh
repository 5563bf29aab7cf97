# SPDX-License-Identifier: 0BSD
# The processors this shell may run on, in the array `cpus` (from the
# kernel's list for this process, e.g. "2-13,15"). Sourced by fuzz/run.sh and
# fuzz/rates.sh, which put each fuzzer, with the program it runs, on one of
# them: a fuzzer and its program hand each input back and forth, and when
# the two sit on different processors every hand-over wakes another one,
# which on a virtual machine costs more than many a run.
allowed_cpus() {
  local list range cpu
  local -a ranges
  cpus=()
  list=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  IFS=, read -ra ranges <<<"${list:-0}"
  for range in "${ranges[@]}"; do
    if [[ $range == *-* ]]; then
      for ((cpu = ${range%-*}; cpu <= ${range#*-}; cpu++)); do cpus+=("$cpu"); done
    else
      cpus+=("$range")
    fi
  done
}
