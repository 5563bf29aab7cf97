#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# swapsweep against its literal quadratic exchange sort, on the inputs where
# the literal sort is slowest. This machine's speed drifts over seconds, so
# each shape alternates: swapsweep's median time, one run of the literal
# sort, swapsweep's median again, and so on, ROUNDS times; each literal time
# is set against the mean of the two medians around it, and the table gives
# each round's ratio and their median.
# Usage: bench/literal.sh [build-dir]
#   ROUNDS=n      literal runs per shape (3)
#   RUNS=n        runs per swapsweep median (31)
#   PAIRS=n       pairs for the literal sort (100002); a smaller count is
#                 extrapolated quadratically to 100002 pairs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUNDS:-3}
runs=${RUNS:-31}
pairs=${PAIRS:-100002}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { "$build/bench/measure" "$runs" "$work/full.txt" "$build/bin/swapsweep" | cut -d' ' -f1; }

printf '%-11s %12s %12s %12s %8s\n' shape "literal (s)" "at 100002" "swapsweep" ratio
for shape in ties decreasing; do
  "$build/bench/gen_swapsweep" "$shape" "$seed" >"$work/full.txt"
  "$build/bench/gen_swapsweep" "$shape" "$seed" "$pairs" >"$work/literal.txt"
  before=$(median)
  ratios=()
  for ((round = 0; round < rounds; ++round)); do
    literal=$("$build/bench/measure" 1 "$work/literal.txt" "$build/bench/literal_swapsweep" | cut -d' ' -f1)
    after=$(median)
    line=$(awk -v l="$literal" -v b="$before" -v a="$after" -v p="$pairs" 'BEGIN {
      full = l * (100002 / p) ^ 2; time = (b + a) / 2
      printf "%12.3f %12.2f %12.4f %7.0fx", l, full, time, full / time
    }')
    printf '%-11s %s\n' "$shape" "$line"
    ratios+=("${line##* }")
    before=$after
  done
  printf '%-11s %47s %7s\n' "$shape" "median of the rounds" "$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
done
