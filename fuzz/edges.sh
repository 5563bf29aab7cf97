#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# What each of the persistent driver's extras gains in coverage: the edges
# AFL++ reaches in a given time on each program, with every extra and with
# each one turned off, all configurations side by side.
#
#   fuzz/edges.sh [program ...]
#
# The extras: the run budget of 10 ms, as fuzz/run.sh gives it
# (FUZZ_RUN_MS=0 turns it off), the verdicts kept
# of inputs that were cut short or came near the budget (FUZZ_VERDICTS=0),
# and the freeing of each run's heap blocks (FUZZ_HEAP=0). Each fuzzer starts
# from the program's example input alone, with its dictionary, so that the
# figures show how fast coverage grows; all of them run the same binary
# (build-fuzz/, as fuzz/run.sh builds it), one per processor, as many at once
# as this shell has processors (run it under taskset to choose them). The
# edges found are read at the quarter, the half and the end of the time from
# the fuzzer's plot data (written from the first minute on); with FUZZ_ROUNDS
# above 1 the figures are medians. docs/testing.md has the last results.
#
# Settings: FUZZ_SECONDS (600), FUZZ_ROUNDS (1), FUZZ_TIMEOUT_MS (1000),
# FUZZ_CONFIGURATIONS (below).
# Results: fuzz/out/edges/<program>-<configuration>-<round>/, and the table
# in fuzz/out/edges/summary.txt.

set -u
cd "$(dirname "$0")/.." || exit 2
root=$PWD
seconds=${FUZZ_SECONDS:-600}
rounds=${FUZZ_ROUNDS:-1}
timeout_ms=${FUZZ_TIMEOUT_MS:-1000}
out=$root/fuzz/out/edges

FUZZ_BUILD_ONLY=1 bash fuzz/run.sh "$@" || exit 2
manifest=$root/build-fuzz/programs.tsv
. "$root/fuzz/campaign.sh"
asked_programs "$@"

# FUZZ_CONFIGURATIONS chooses among these, and budget-<ms> (every extra,
# with a run budget of that many milliseconds).
read -ra configurations <<<"${FUZZ_CONFIGURATIONS:-all no-budget no-verdicts no-heap}"
settings_of() {
  case $1 in
    all) echo "FUZZ_RUN_MS=10" ;;
    no-budget) echo "FUZZ_RUN_MS=0" ;;
    no-verdicts) echo "FUZZ_RUN_MS=10 FUZZ_VERDICTS=0" ;;
    no-heap) echo "FUZZ_RUN_MS=10 FUZZ_HEAP=0" ;;
    budget-*) echo "FUZZ_RUN_MS=${1#budget-}" ;;
  esac
}

# fuzz_for <program> <configuration> <folder> <processor>
fuzz_for() {
  local seeds=$3/seeds
  rm -rf "$3"
  mkdir -p "$3/long" "$seeds"
  cp "$(fact "$1" example)" "$seeds/example"
  # shellcheck disable=SC2046
  env $(settings_of "$2") FUZZ_LONG_DIR="$3/long" taskset -c "$4" afl-fuzz -i "$seeds" -o "$3/afl" \
    -x "$(fact "$1" dictionary)" -m none -t "$timeout_ms" -V "$seconds" -- "$root/build-fuzz/bin/$1" >"$3/afl.log" 2>&1
}

# edges_at <folder> <seconds>: the edges found by then (the plot data's last
# column), and the executions.
edges_at() {
  awk -F', *' -v t="$2" '!/^#/ && $1 <= t { e = $13; x = $12 } END { printf "%s %s", e + 0, x + 0 }' \
    "$1/afl/default/plot_data" 2>/dev/null
}

mkdir -p "$out"
jobs=()
for ((round = 1; round <= rounds; round++)); do
  for program in "${programs[@]}"; do
    for configuration in "${configurations[@]}"; do jobs+=("$program $configuration $round"); done
  done
done
running=0 started=0
for job in "${jobs[@]}"; do
  read -r program configuration round <<<"$job"
  if ((running >= ${#cpus[@]})); then
    wait -n
    ((running--))
  fi
  fuzz_for "$program" "$configuration" "$out/$program-$configuration-$round" "${cpus[started % ${#cpus[@]}]}" &
  ((running++, started++))
done
wait

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)) }'; }
{
  printf '%-10s %-12s %10s %10s %10s %14s\n' program configuration "edges 1/4" "edges 1/2" edges executions
  for program in "${programs[@]}"; do
    for configuration in "${configurations[@]}"; do
      line="$program $configuration"
      for at in $((seconds / 4)) $((seconds / 2)) "$seconds"; do
        line+=" $(for ((round = 1; round <= rounds; round++)); do
          read -r e _ <<<"$(edges_at "$out/$program-$configuration-$round" "$at")"
          echo "$e"
        done | median)"
      done
      line+=" $(for ((round = 1; round <= rounds; round++)); do
        read -r _ x <<<"$(edges_at "$out/$program-$configuration-$round" "$seconds")"
        echo "$x"
      done | median)"
      printf '%-10s %-12s %10s %10s %10s %14s\n' $line
    done
  done
} >"$out/summary.txt"
cat "$out/summary.txt"
