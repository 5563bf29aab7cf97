#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# docs/judging.md tells the truth about the judges' lines and the bundles:
# its tables, written anew from tools/judge-lines.tsv and the build's
# bundles (tools/judge-lines.sh doc), are the page's own, but for the sizes,
# each of which may be up to 1 KiB off (so that a small change of a program
# does not call for the page to be written again).
# Usage: tests/judging_doc_check.sh <build-dir>. Exit status 77 (skipped)
# when the build has no bundles.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
page=$root/docs/judging.md
if ! ls "$build"/bundle/*.cpp >/dev/null 2>&1; then
  echo "judging_doc_check: skipped: $build has no bundles (the sanitizer build makes none)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$page" "$work/page.md"
bash "$root/tools/judge-lines.sh" doc "$build" "$work/page.md" || exit 1

# The rows "| `<program>` | <n> KiB |" of a page, as "<program> <n>".
sizes() {
  sed -n 's/^| `\([a-z0-9]*\)` | \([0-9]*\) KiB |$/\1 \2/p' "$1"
}
without_sizes() {
  sed 's/^\(| `[a-z0-9]*` | \)[0-9]* KiB |$/\1 KiB |/' "$1"
}
failed=0
if ! diff <(without_sizes "$page") <(without_sizes "$work/page.md") > "$work/diff"; then
  echo "judging_doc_check: docs/judging.md differs from what make judge-doc writes:" >&2
  cat "$work/diff" >&2
  failed=1
fi
while read -r program written; do
  now=$(sizes "$work/page.md" | awk -v p="$program" '$1 == p { print $2 }')
  if [ -z "$now" ] || [ $((written - now)) -gt 1 ] || [ $((now - written)) -gt 1 ]; then
    echo "judging_doc_check: $program's bundle is ${now:-not there} KiB, the page says $written (make judge-doc)" >&2
    failed=1
  fi
done < <(sizes "$page")
[ $failed = 0 ] && echo "judging_doc_check: the lines and $(sizes "$page" | wc -l) bundle sizes as the page says"
exit $failed
