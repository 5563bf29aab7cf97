#!/usr/bin/env bash
# Runs each program the build lists (<build-dir>/programs.tsv) on its example,
# examples/<program>.in, through conrt-judge, which compares its output byte
# for byte with the expected answer, examples/<program>.ans, and prints one
# verdict per program and a summary.
# A cross build's programs run through its emulator (<build-dir>/target.tsv),
# compared here, with a plain Windows program's answer in CR LF form.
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
# The examples of a cross build, each program started through the emulator.
cross_examples() {
  failed=0
  platform=$(target_fact "$build" platform)
  while IFS=$'\t' read -r prog binary input checked; do
    answer="$root/examples/$prog.ans"
    # A plain Windows program writes a text stream: CR LF for each LF.
    if [ -f "$answer" ] && [ "${platform%%-*}" = windows ] && [ "$checked" = 0 ]; then
      expected=$(mktemp)
      perl -pe 's/\n/\r\n/' "$answer" > "$expected"
      answer=$expected
    fi
    out=$(mktemp)
    "${emulator[@]}" "$binary" < "$input" > "$out"
    status=$?
    echo "== $prog < ${input#"$root"/}"
    cat "$out"
    echo
    if [ ! -f "$answer" ]; then
      echo "-- exit status $status; no answer examples/$prog.ans"
      failed=1
    elif [ $status -eq 0 ] && cmp -s "$out" "$answer"; then
      echo "-- exit status $status; matches examples/$prog.ans"
    else
      echo "-- exit status $status; DIFFERS from examples/$prog.ans:"
      cmp "$out" "$answer" | sed "s|$out|output|; s/^/   /"
      failed=1
    fi
    rm -f "$out"
    [ -n "${expected:-}" ] && rm -f "$expected" && expected=
  done < <(manifest_rows name path example checked)
  return $failed
}
read_emulator "$build"
if ((${#emulator[@]})); then
  cross_examples
  exit $?
fi
if [ ! -x "$judge" ]; then
  echo "examples: no $judge; build it first" >&2
  exit 2
fi
# The judge runs each case with the program of its name in one folder.
folder=
inputs=()
while IFS=$'\t' read -r prog binary input; do
  here=$(dirname "$binary")
  if [ -n "$folder" ] && [ "$here" != "$folder" ]; then
    echo "examples: the programs lie in more than one folder ($folder, $here)" >&2
    exit 2
  fi
  folder=$here
  inputs+=("$input")
done < <(manifest_rows name path example)
"$judge" --by-name "$folder" "${inputs[@]}"
status=$?
exit $((status > 1 ? 2 : status))
