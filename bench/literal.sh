#!/usr/bin/env bash
# swapsweep against its literal quadratic exchange sort, on the inputs where
# the literal sort is slowest. This machine's speed drifts over seconds, so
# swapsweep is measured over and over while the literal sort runs beside it,
# on another core: both then see the same machine. The ratio is the literal
# time over swapsweep's median time in that window; sharing the machine
# with the literal sort can only slow swapsweep, so the ratio errs low.
# Usage: bench/literal.sh [build-dir]
#   PAIRS=n       pairs for the literal sort (100002); a smaller count is
#                 extrapolated quadratically to 100002 pairs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${PAIRS:-100002}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-11s %12s %12s %10s %8s\n' shape "literal (s)" "at 100002" "swapsweep" ratio
for shape in ties decreasing; do
  "$build/bench/gen_swapsweep" "$shape" "$seed" >"$work/full.txt"
  "$build/bench/gen_swapsweep" "$shape" "$seed" "$pairs" >"$work/literal.txt"
  "$build/bench/measure" 1 "$work/literal.txt" "$build/bench/literal_swapsweep" >"$work/literal.time" &
  literal_pid=$!
  : >"$work/times"
  while kill -0 "$literal_pid" 2>/dev/null; do
    "$build/bench/measure" 5 "$work/full.txt" "$build/bin/swapsweep" | cut -d' ' -f1 >>"$work/times"
  done
  wait "$literal_pid"
  read -r literal _ <"$work/literal.time"
  median=$(sort -g "$work/times" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -v shape="$shape" -v l="$literal" -v m="$median" -v p="$pairs" 'BEGIN {
    full = l * (100002 / p) ^ 2
    printf "%-11s %12.3f %12.2f %10.4f %7.0fx\n", shape, l, full, m, full / m
  }'
done
