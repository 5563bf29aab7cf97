#!/usr/bin/env bash
# Checks that each strong rival prints exactly the bytes its program prints,
# on the shipped example and on every benchmark input of bench/<program>.cases.
# Usage: bench/check_strong.sh [build-dir]   (exit status 1 on a mismatch)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
# same <program> <input>: compares the program's and its rival's output.
same() {
  "$build/bin/$1" <"$2" >"$work/program.out" || true
  "$build/bench/strong_$1" <"$2" >"$work/rival.out" || true
  if cmp -s "$work/program.out" "$work/rival.out"; then
    echo "same       $1 $3"
  else
    echo "MISMATCH   $1 $3"
    failed=1
  fi
}

for program in abssweep crossbatch crossgrid splitsweep swapsweep; do
  same "$program" "examples/$program.in" example
  while read -r shape _; do
    [[ -z "$shape" || "$shape" == \#* ]] && continue
    "$build/bench/gen_$program" "$shape" "$seed" >"$work/input.txt"
    same "$program" "$work/input.txt" "$shape"
  done <"bench/$program.cases"
done
exit $failed
