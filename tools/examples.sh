#!/usr/bin/env bash
# Runs each program the build lists (<build-dir>/programs.tsv) on its example,
# examples/<program>.in, and compares its output byte for byte with the
# expected answer, examples/<program>.ans.
# A cross build's programs run through its emulator (<build-dir>/target.tsv).
# Usage: tools/examples.sh <build-dir>. Exit status 1 when an answer differs.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
manifest=$build/programs.tsv
. "$root/tools/manifest.sh"
if [ ! -f "$manifest" ]; then
  echo "examples: no $manifest; configure the build first" >&2
  exit 2
fi
read_emulator "$build"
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
exit $failed
