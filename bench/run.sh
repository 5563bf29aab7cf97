#!/usr/bin/env bash
# One benchmark table: for each program and each input shape in
# bench/<program>.cases, the program's median time and peak memory, and the
# time to just read the same input with the program's own reading code.
# Usage: bench/run.sh [build-dir]   (RUNS=n sets the runs per measurement)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-11s %-12s %10s %10s %10s %7s\n' program shape "time (s)" "peak KiB" "read (s)" ratio
for cases in bench/*.cases; do
  program=$(basename "$cases" .cases)
  while read -r shape _; do
    [[ -z "$shape" || "$shape" == \#* ]] && continue
    input="$work/$program-$shape.txt"
    "$build/bench/gen_$program" "$shape" "$seed" >"$input"
    read -r time peak < <("$build/bench/measure" "$runs" "$input" "$build/bin/$program")
    read -r read_time _ < <("$build/bench/measure" "$runs" "$input" "$build/bench/read_$program")
    ratio=$(awk -v a="$time" -v b="$read_time" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }')
    printf '%-11s %-12s %10s %10s %10s %7s\n' "$program" "$shape" "$time" "$peak" "$read_time" "$ratio"
  done <"$cases"
done
