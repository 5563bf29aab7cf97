#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Checks that each strong rival prints exactly the bytes its program prints,
# on the shipped example and on every one of its benchmark inputs (the build's
# manifest, <build>/programs.tsv, lists the rivals and shapes).
# Usage: bench/check_strong.sh [build-dir]   (exit status 1 on a mismatch)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$build/programs.tsv
. tools/manifest.sh

failed=0
# same <program> <input> <what>: compares the program's and its rival's output
# ($binary and $rival).
same() {
  "$binary" <"$2" >"$work/program.out" || true
  "$rival" <"$2" >"$work/rival.out" || true
  if cmp -s "$work/program.out" "$work/rival.out"; then
    echo "same       $1 $3"
  else
    echo "MISMATCH   $1 $3"
    failed=1
  fi
}

while IFS=$'\t' read -r program binary example shapes generator rival; do
  [[ "$rival" == - ]] && continue
  same "$program" "$example" example
  [[ "$shapes" == - ]] && continue
  IFS=, read -ra shapes <<<"$shapes"
  for shape in "${shapes[@]}"; do
    "$generator" "$shape" "$seed" >"$work/input.txt"
    same "$program" "$work/input.txt" "$shape"
  done
done < <(manifest_rows name path example bench_shapes bench_generator bench_rival)
exit $failed
