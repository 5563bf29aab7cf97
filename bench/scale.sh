#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Growth: each heavy program (one with a SCALE shape, unit and sizes and a
# rival in the build's manifest, <build>/programs.tsv, from suite_program()),
# its strong rival and the read(2) floor at sizes from 10^3 up to the
# program's capacity (swapsweep, which takes any count, up to 10^7 pairs),
# with time and peak memory against the size drawn on log-log axes by gnuplot
# into <plots>/<program>.svg; the figures behind each plot are kept in
# <plots>/<program>.dat. <plots> is PLOTS, by default <build-dir>/plots (the
# tracked bench/plots/ is refreshed only on purpose: `make bench-plots`,
# which sets PLOTS=bench/plots). The three commands
# alternate run by run (bench/measure), and each point is a median.
# Usage: bench/scale.sh [build-dir]   (ONLY="abssweep ..." picks programs;
#        REPLOT=1 draws the plots again from the kept figures alone)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seed=${SEED:-20261220}
manifest=$build/programs.tsv
. tools/manifest.sh
if ! command -v gnuplot >/dev/null; then
  echo "bench-scale: gnuplot is not installed (apt-get install gnuplot-nox); nothing measured" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plots=${PLOTS:-$build/plots}
mkdir -p "$plots"

# Sizes, in the unit of each program's x axis, and how to make an input of
# that size: gen_<program> arguments after the shape and seed.
pairs() { echo "$1"; }
# Grid programs: one square grid of about n cells up to 500 x 500, then
# several grids of 500 x 500.
cells() {
  if (($1 <= 250000)); then
    echo "1 $(awk -v n="$1" 'BEGIN { printf "%d", sqrt(n) + 0.5 }')"
  else
    echo "$(($1 / 250000)) 500"
  fi
}
declare -A shape sizes unit binary generator rival
scaled=()
while IFS=$'\t' read -r program path scale_shape scale_unit scale_sizes gen strong; do
  [[ "$scale_shape" == - || "$strong" == - ]] && continue
  scaled+=("$program")
  shape[$program]=$scale_shape unit[$program]=$scale_unit sizes[$program]=${scale_sizes//,/ }
  binary[$program]=$path generator[$program]=$gen rival[$program]=$strong
done < <(manifest_rows name path scale_shape scale_unit scale_sizes bench_generator bench_rival)
only=${ONLY:-${scaled[*]}}

# Fewer runs where one run is long.
runs_for() {
  local bytes
  bytes=$(stat -c %s "$1")
  if ((bytes < 4000000)); then echo 15; elif ((bytes < 100000000)); then echo 5; else echo 3; fi
}

# The plot of <program> from <plots>/<program>.dat: time on the left, peak
# memory on the right, both against the size.
plot() {
  gnuplot <<PLOT
set terminal svg size 960,400 dynamic noenhanced font "sans,12" background "white"
set output "$plots/$1.svg"
set multiplot layout 1,2 title "$1 (${shape[$1]} inputs): medians against the input size, log-log"
set logscale xy
# The x axis spans the sizes measured, not the decades around them.
set autoscale xfix
set grid
set key top left
set xlabel "${unit[$1]}"
set format x "10^%L"
set format y "%g"
set style data linespoints
set pointsize 0.7
set ylabel "time (s)"
plot "$plots/$1.dat" using 1:2 pt 7 title "$1", \
     "" using 1:4 pt 7 title "strong rival", \
     "" using 1:6 pt 7 title "read(2) floor"
set ylabel "peak resident memory (MiB)"
plot "$plots/$1.dat" using 1:(\$3/1024) pt 7 title "$1", \
     "" using 1:(\$5/1024) pt 7 title "strong rival", \
     "" using 1:(\$7/1024) pt 7 title "read(2) floor"
unset multiplot
PLOT
}

# REPLOT=1 draws the plots again from the figures already kept, measuring
# nothing (for a change to the drawing alone).
if [ -n "${REPLOT:-}" ]; then
  for program in $only; do plot "$program"; done
  exit 0
fi

failed=0
for program in $only; do
  data="$plots/$program.dat"
  printf '# %s, shape %s: %s, then median time (s) and peak KiB of the program, its rival and the floor\n' \
    "$program" "${shape[$program]}" "${unit[$program]}" >"$data"
  printf '%-11s %10s %9s %9s %9s %9s %9s %9s\n' "$program" "${unit[$program]}" "time (s)" "peak KiB" \
    "rival (s)" "peak KiB" "floor (s)" "peak KiB"
  for n in ${sizes[$program]}; do
    input="$work/input.txt"
    # shellcheck disable=SC2046  # the generator's size arguments split on purpose
    "${generator[$program]}" "${shape[$program]}" "$seed" $("${unit[$program]}" "$n") >"$input"
    "${binary[$program]}" <"$input" >"$work/program.out" || true
    "${rival[$program]}" <"$input" >"$work/rival.out" || true
    if ! cmp -s "$work/program.out" "$work/rival.out"; then
      echo "bench-scale: the rival of $program prints other bytes at $n ${unit[$program]}" >&2
      failed=1
    fi
    mapfile -t lines < <("$build/bench/measure" "$(runs_for "$input")" "$input" "${binary[$program]}" \
      "${rival[$program]}" "$build/bench/floor")
    # Each line: median, quartiles, peak; the plots take the median and the peak.
    row="$n"
    for line in "${lines[@]}"; do
      read -r median _ _ peak <<<"$line"
      row+=" $median $peak"
    done
    echo "$row" >>"$data"
    # shellcheck disable=SC2086
    printf '%-11s %10s %9s %9s %9s %9s %9s %9s\n' "" $row
  done
  plot "$program"
done
exit $failed
