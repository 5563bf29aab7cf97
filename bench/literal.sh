#!/usr/bin/env bash
# swapsweep against its literal quadratic exchange sort, on the inputs where
# the literal sort is slowest: for each shape, swapsweep's median time is
# measured just before and just after one run of the literal sort, so that
# both see the machine in the same state, and the ratio is the literal time
# over the mean of the two medians.
# Usage: bench/literal.sh [build-dir]
#   RUNS=n        runs per swapsweep measurement (31)
#   PAIRS=n       pairs for the literal sort (100002); a smaller count is
#                 extrapolated quadratically to 100002 pairs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-31}
pairs=${PAIRS:-100002}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-11s %12s %12s %12s %12s %8s\n' shape "before (s)" "literal (s)" "after (s)" "at 100002" ratio
for shape in ties decreasing; do
  "$build/bench/gen_swapsweep" "$shape" "$seed" >"$work/full.txt"
  "$build/bench/gen_swapsweep" "$shape" "$seed" "$pairs" >"$work/literal.txt"
  read -r before _ < <("$build/bench/measure" "$runs" "$work/full.txt" "$build/bin/swapsweep")
  read -r literal _ < <("$build/bench/measure" 1 "$work/literal.txt" "$build/bench/literal_swapsweep")
  read -r after _ < <("$build/bench/measure" "$runs" "$work/full.txt" "$build/bin/swapsweep")
  awk -v shape="$shape" -v b="$before" -v l="$literal" -v a="$after" -v p="$pairs" 'BEGIN {
    full = l * (100002 / p) ^ 2
    printf "%-11s %12.4f %12.3f %12.4f %12.2f %7.0fx\n", shape, b, l, a, full, full / ((b + a) / 2)
  }'
done
