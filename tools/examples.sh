#!/usr/bin/env bash
# Runs each program on its example, examples/<program>.in, and compares its
# output byte for byte with the expected answer, examples/<program>.ans.
# Usage: tools/examples.sh <build-dir>. Exit status 1 when an answer differs.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
failed=0
for input in "$root"/examples/*.in; do
  prog=$(basename "$input" .in)
  answer="$root/examples/$prog.ans"
  out=$(mktemp)
  "$build/bin/$prog" < "$input" > "$out"
  status=$?
  echo "== $prog < examples/$prog.in"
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
done
exit $failed
