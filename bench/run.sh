#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# One benchmark table: for each program and each of its input shapes (its
# bench_shapes in the build's manifest, <build>/programs.tsv, from
# suite_program()), measured in one bench/measure call whose commands
# alternate run by run:
#   time      the program's median time, with the quartiles of its runs
#             (low-high: the middle half of the runs) and its peak memory;
#   floor     reading the input with read(2) and nothing else;
#   rival     a strong hand-written solution (bench/strong/), for the heavy
#             programs; for a checked program the same solution reading and
#             writing 256 bytes per system call, as the checked runtime does
#             (build/bench/contract_<program>);
#   /rival    the program's time over the rival's, taken round by round:
#             median and quartiles; the goal is 1.0 for a plain program and
#             1.2 for a checked one;
#   clang/g++ the one-file bundle (make bundle) compiled by clang++ -O2 over
#             the same bundle compiled by g++ -O2, round by round; goal 1.1.
# A row whose ratio's quartiles lie more than SPREAD (default 0.15) of its
# median apart is marked "?": too noisy to judge; one over its goal whose
# spread is narrow is marked "over"; a clang ratio of a program that runs
# under 2 ms, mostly its start, is marked "start" and not judged. The
# machine's load is printed first. A
# rival that prints other bytes than its program is an error (exit status 1).
# Usage: bench/run.sh [build-dir]
#   RUNS=n  runs per command (default 11); SEED=n  the inputs' seed;
#   CPUS=list  runs every command pinned to those processors (taskset -c);
#   ONLY=program  that program's rows alone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-11}
seed=${SEED:-20261220}
spread_limit=${SPREAD:-0.15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$build/programs.tsv
. tools/manifest.sh

pin=()
[[ -n "${CPUS:-}" ]] && pin=(taskset -c "$CPUS")

read -r load1 load5 _ </proc/loadavg
echo "load average $load1 (1 min), $load5 (5 min) on $(nproc --all) processors; ${CPUS:+pinned to $CPUS, }$runs runs per command"
echo "low-high: the middle half of the runs; ratios taken round by round"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }
# verdict <median> <low> <high> <goal>: "?" when the spread is too wide,
# "over" when the ratio is over its goal, "ok" otherwise.
verdict() {
  awk -v m="$1" -v lo="$2" -v hi="$3" -v goal="$4" -v limit="$spread_limit" \
    'BEGIN { print ((hi - lo) > limit * m ? "?" : m > goal ? "over" : "ok") }'
}

failed=0 noisy=0 over=0
format='%-11s %-10s %8s %-15s %7s %7s %8s %5s %-11s %4s %5s %-11s %4s\n'
printf "$format" program shape "time (s)" "low-high" "KiB" "floor" "rival" "/rival" "low-high" "" "clang" "low-high" ""
while IFS=$'\t' read -r program binary checked shapes generator rival; do
  [[ "$shapes" == - ]] && continue
  [[ -n "${ONLY:-}" && "$program" != "$ONLY" ]] && continue
  [[ "$rival" == - ]] && rival=
  goal=1.0
  if [[ -n "$rival" && "$checked" == 1 ]]; then
    rival=$build/bench/contract_$program
    goal=1.2
  fi
  gcc_bundle=$build/bundle/bin/$program clang_bundle=$build/bundle/bin-clang/$program
  [[ -x "$gcc_bundle" && -x "$clang_bundle" ]] || gcc_bundle= clang_bundle=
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
    # 0 the floor, 1 the program, then the rival and the two bundles where
    # there are such.
    commands=("$build/bench/floor" "$binary") wanted=()
    if [[ -n "$rival" ]]; then
      commands+=("$rival")
      wanted+=("1/2")
    fi
    if [[ -n "$gcc_bundle" ]]; then
      commands+=("$clang_bundle" "$gcc_bundle")
      wanted+=("$((${#commands[@]} - 2))/$((${#commands[@]} - 1))")
    fi
    mapfile -t lines < <("${pin[@]}" "$build/bench/measure" "$runs" "$input" "${commands[@]}" -- "${wanted[@]}")
    read -r floor _ <<<"${lines[0]}"
    read -r time low high peak <<<"${lines[1]}"
    next=${#commands[@]}
    rival_time=- versus=- versus_range= versus_mark= clang=- clang_range= clang_mark=
    if [[ -n "$rival" ]]; then
      read -r rival_time _ <<<"${lines[2]}"
      read -r versus v_low v_high <<<"${lines[next++]}"
      versus_range="$v_low-$v_high"
      versus_mark=$(verdict "$versus" "$v_low" "$v_high" "$goal")
    fi
    if [[ -n "$gcc_bundle" ]]; then
      read -r clang c_low c_high <<<"${lines[next]}"
      clang_range="$c_low-$c_high"
      clang_mark=$(verdict "$clang" "$c_low" "$c_high" 1.1)
    fi
    # A run of a few milliseconds is mostly the process's start: the loader
    # (clang++ links libstdc++ and libm where g++ leaves out what is unused),
    # not the code; such rows are shown, not judged.
    if awk -v t="$time" 'BEGIN { exit !(t < 0.002) }'; then
      [[ -n "$clang_mark" ]] && clang_mark=start
    fi
    for mark in "$versus_mark" "$clang_mark"; do
      [[ "$mark" == "?" ]] && noisy=1
      [[ "$mark" == over ]] && over=1
    done
    [[ "$versus_mark" == ok ]] && versus_mark=
    [[ "$clang_mark" == ok ]] && clang_mark=
    printf "$format" "$program" "$shape" "$time" "$low-$high" "$peak" "$floor" "$rival_time" \
      "$versus" "$versus_range" "$versus_mark" "$clang" "$clang_range" "$clang_mark"
  done
done < <(manifest_rows name path checked bench_shapes bench_generator bench_rival)
if [[ $noisy == 1 ]]; then
  echo "bench: warning: rows marked ? spread too wide to trust (quartiles more than $spread_limit of the median apart);" \
    "run again on a quieter machine, with more RUNS, or pinned (CPUS=)" >&2
fi
[[ $over == 1 ]] && echo "bench: rows marked over are over their goal" >&2
exit $failed
