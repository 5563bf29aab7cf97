#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Runs each program the build lists (<build-dir>/programs.tsv) on its example,
# examples/<program>.in, through conrt-judge, which compares its output byte
# for byte with the expected answer, examples/<program>.ans, and prints one
# verdict per program and a summary.
# A cross build's programs are judged by this machine's conrt-judge, the
# native build's (build/bin/, or JUDGE), each started through the build's
# emulator (<build-dir>/target.tsv), with a plain Windows program's answer in
# CR LF form, and with ten seconds for the emulator's start and the run.
# Usage: tools/examples.sh <build-dir>. Exit status 1 when an answer differs.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
manifest=$build/programs.tsv
judge=$build/bin/conrt-judge
. "$root/tools/manifest.sh"
if [ ! -f "$manifest" ]; then
  echo "examples: no $manifest; configure the build first" >&2
  exit 2
fi
# The judge runs each case with the program of its name in one folder.
folder=
inputs=()
limits=()
read_emulator "$build"
if ((${#emulator[@]})); then
  judge=${JUDGE:-$root/build/bin/conrt-judge}
  limits=(--time-limit 10)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  folder=$work/programs
  mkdir "$folder" "$work/cases"
  platform=$(target_fact "$build" platform)
  while IFS=$'\t' read -r prog binary input checked; do
    # The program of the case's name: the target's program through the emulator.
    {
      echo '#!/usr/bin/env bash'
      printf 'exec'
      printf ' %q' "${emulator[@]}" "$binary"
      printf '\n'
    } >"$folder/$prog"
    chmod +x "$folder/$prog"
    ln -s "$input" "$work/cases/$prog.in"
    answer="$root/examples/$prog.ans"
    # A plain Windows program writes a text stream: CR LF for each LF.
    if [ -f "$answer" ] && [ "${platform%%-*}" = windows ] && [ "$checked" = 0 ]; then
      perl -pe 's/\n/\r\n/' "$answer" >"$work/cases/$prog.ans"
    elif [ -f "$answer" ]; then
      ln -s "$answer" "$work/cases/$prog.ans"
    fi
    inputs+=("$work/cases/$prog.in")
  done < <(manifest_rows name path example checked)
else
  while IFS=$'\t' read -r prog binary input; do
    here=$(dirname "$binary")
    if [ -n "$folder" ] && [ "$here" != "$folder" ]; then
      echo "examples: the programs lie in more than one folder ($folder, $here)" >&2
      exit 2
    fi
    folder=$here
    inputs+=("$input")
  done < <(manifest_rows name path example)
fi
if [ ! -x "$judge" ]; then
  echo "examples: no $judge; build it first (make build)" >&2
  exit 2
fi
"$judge" "${limits[@]}" --by-name "$folder" "${inputs[@]}"
status=$?
exit $((status > 1 ? 2 : status))
