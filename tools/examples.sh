#!/usr/bin/env bash
# Runs each program the build lists (<build-dir>/programs.tsv) on its example,
# examples/<program>.in, through conrt-judge, which compares its output byte
# for byte with the expected answer, examples/<program>.ans, and prints one
# verdict per program and a summary.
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
