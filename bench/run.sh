#!/usr/bin/env bash
# One benchmark table: for each program and each of its input shapes (its
# bench_shapes in the build's manifest, <build>/programs.tsv, from
# suite_program()), the program's median time and peak memory; the time
# to just read the same input with the shared reading piece the program
# links, where it links one (read); the
# floor, the time to read the input bytes with read(2) and nothing else; and,
# for the heavy programs, the time of a strong hand-written rival
# (bench/strong/). The commands alternate run by run (bench/measure). Ratios
# are times over the floor, the program's also over its read baseline. A
# rival that prints other bytes than its program is an error (exit status 1).
# Usage: bench/run.sh [build-dir]   (RUNS=n sets the runs per measurement)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$build/programs.tsv
. tools/manifest.sh

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }

failed=0
printf '%-11s %-10s %9s %9s %9s %6s %9s %7s %9s %7s %9s\n' \
  program shape "time (s)" "peak KiB" "read (s)" "/read" "floor (s)" "/floor" "rival (s)" "/floor" "rival KiB"
while IFS=$'\t' read -r program binary shapes generator reader rival; do
  [[ "$shapes" == - ]] && continue
  [[ "$rival" == - ]] && rival=
  [[ "$reader" == - ]] && reader=
  IFS=, read -ra shapes <<<"$shapes"
  for shape in "${shapes[@]}"; do
    input="$work/$program-$shape.txt"
    "$generator" "$shape" "$seed" >"$input"
    if [[ -n "$rival" ]]; then
      "$binary" <"$input" >"$work/program.out" || true
      "$rival" <"$input" >"$work/rival.out" || true
      if ! cmp -s "$work/program.out" "$work/rival.out"; then
        echo "bench: the rival of $program prints other bytes on $shape" >&2
        failed=1
      fi
    fi
    # The floor first, then the program, and the read baseline and the rival
    # where there are such.
    mapfile -t lines < <("$build/bench/measure" "$runs" "$input" "$build/bench/floor" "$binary" \
      ${reader:+"$reader"} ${rival:+"$rival"})
    read -r floor _ <<<"${lines[0]}"
    read -r time peak <<<"${lines[1]}"
    next=2 read_time=- read_ratio=- rival_time=- rival_ratio=- rival_peak=-
    if [[ -n "$reader" ]]; then
      read -r read_time _ <<<"${lines[next++]}"
      read_ratio=$(ratio "$time" "$read_time")
    fi
    if [[ -n "$rival" ]]; then
      read -r rival_time rival_peak <<<"${lines[next]}"
      rival_ratio=$(ratio "$rival_time" "$floor")
    fi
    printf '%-11s %-10s %9s %9s %9s %6s %9s %7s %9s %7s %9s\n' "$program" "$shape" "$time" "$peak" \
      "$read_time" "$read_ratio" "$floor" "$(ratio "$time" "$floor")" \
      "$rival_time" "$rival_ratio" "$rival_peak"
  done
done < <(manifest_rows name path bench_shapes bench_generator bench_reader bench_rival)
exit $failed
