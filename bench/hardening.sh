#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# What the distribution's hardening flags and its shared C++ runtime cost
# the programs: four builds of the programs, each program's median time on
# each of its bench shapes, the four alternating run by run (bench/measure):
#   plain     the upstream build (RelWithDebInfo, its own copy of the C++ runtime)
#   hardened  plain with dpkg-buildflags' flags (hardening=+all)
#   shared    plain linking the system's shared C++ runtime
#   debian    hardened and shared: what debian/rules builds
# Ratios are over plain. Usage: bench/hardening.sh [build-dir] (the build with
# the bench tools; RUNS=n runs per measurement, default 11). Pin it to idle
# cores: taskset -c 12-14 bench/hardening.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-11}
seed=${SEED:-20261220}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$build/programs.tsv
. tools/manifest.sh

variant() {  # <name> <hardened 0/1> <static runtime ON/OFF>
  local flags=()
  if [[ $2 == 1 ]]; then
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    flags=(-DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS")
    unset CPPFLAGS CXXFLAGS LDFLAGS CFLAGS
  fi
  cmake -S . -B "$work/$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_STATIC_CXX_RUNTIME="$3" \
    "${flags[@]}" >/dev/null
  cmake --build "$work/$1" --target programs >/dev/null
}
variant plain 0 ON
variant hardened 1 ON
variant shared 0 OFF
variant debian 1 OFF

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
printf '%-11s %-8s %9s %9s %6s %9s %6s %9s %6s\n' program shape "plain" hardened "/plain" shared "/plain" \
  debian "/plain"
while IFS=$'\t' read -r program binary shapes generator _ _; do
  [[ "$shapes" == - ]] && continue
  IFS=, read -ra shapes <<<"$shapes"
  for shape in "${shapes[@]}"; do
    "$generator" "$shape" "$seed" >"$work/input"
    mapfile -t times < <("$build/bench/measure" "$runs" "$work/input" "$work/plain/bin/$program" \
      "$work/hardened/bin/$program" "$work/shared/bin/$program" "$work/debian/bin/$program" | cut -d' ' -f1)
    printf '%-11s %-8s %9s %9s %6s %9s %6s %9s %6s\n' "$program" "$shape" "${times[0]}" \
      "${times[1]}" "$(ratio "${times[1]}" "${times[0]}")" "${times[2]}" "$(ratio "${times[2]}" "${times[0]}")" \
      "${times[3]}" "$(ratio "${times[3]}" "${times[0]}")"
  done
done < <(manifest_rows name path bench_shapes bench_generator bench_reader bench_rival)
