#!/usr/bin/env bash
# Runs each program the build lists (<build-dir>/programs.tsv) on its example,
# examples/<program>.in, and compares its output byte for byte with the
# expected answer, examples/<program>.ans.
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
failed=0
while IFS=$'\t' read -r prog binary input; do
  answer="$root/examples/$prog.ans"
  out=$(mktemp)
  "$binary" < "$input" > "$out"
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
done < <(manifest_rows name path example)
exit $failed
