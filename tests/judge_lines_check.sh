#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# tools/judge-lines.sh gives each verdict where it is due: it runs on the
# build's own bundles with a table of lines whose verdicts are known (each
# but the first made faulty by a header put before the bundle), and every
# program of a line must get the line's verdict; the summary counts them,
# and the exit status is 1, as some lines fail.
# Usage: tests/judge_lines_check.sh <build-dir>. Exit status 77 (skipped)
# when the build has no bundles.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
cases=$root/tests/judge_lines
if ! ls "$build"/bundle/*.cpp >/dev/null 2>&1; then
  echo "judge_lines_check: skipped: $build has no bundles (the sanitizer build makes none)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work" "$build"/judge-lines/check-*' EXIT

# Each case: the line's name, its expected verdict, compiler, platform,
# source size limit, flags.
lines=(
  "check-plain	ok	g++	linux-x86_64	-	-std=c++20 -O0"
  "check-broken	error	g++	linux-x86_64	-	-std=c++20 -O0 -include $cases/broken.hpp"
  "check-noisy	warning	g++	linux-x86_64	-	-std=c++20 -O0 -include $cases/noisy.hpp"
  "check-spoken	wrong	g++	linux-x86_64	-	-std=c++20 -O0 -include $cases/spoken.hpp"
  "check-exits	wrong	g++	linux-x86_64	-	-std=c++20 -O0 -include $cases/exits.hpp"
  "check-large	large	g++	linux-x86_64	1000	-std=c++20 -O0"
  "check-absent	absent	no-such-compiler++	linux-x86_64	-	-std=c++20 -O0"
)
# Under wine, a plain program's answer is due in CR LF form, a checked one's
# as it stands.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ]; then
  lines+=("check-windows	ok	x86_64-w64-mingw32-g++-posix	windows-x86_64	-	-static -std=c++20 -O2")
else
  echo "judge_lines_check: the Windows line skipped: MinGW-w64 or wine64 is not installed"
fi

table=$work/lines.tsv
printf 'name\tkind\tcompiler\tplatform\tsuite\tlimit\tflags\n' > "$table"
for line in "${lines[@]}"; do
  IFS=$'\t' read -r name verdict compiler platform limit flags <<<"$line"
  printf '%s\ttest\t%s\t%s\tno\t%s\t%s\n' "$name" "$compiler" "$platform" "$limit" "$flags" >> "$table"
done

JUDGE_LINES_TABLE=$table bash "$root/tools/judge-lines.sh" lines "$build" > "$work/out" 2>&1
status=$?
failed=0
fail() {
  echo "judge_lines_check: $*" >&2
  failed=1
}
[ $status = 1 ] || fail "exit status $status, not 1"
programs=$(awk -F'\t' 'NR > 1 { print $1 }' "$build/programs.tsv" | wc -l)
want_ok=0 want_failed=0 want_skipped=0
for line in "${lines[@]}"; do
  IFS=$'\t' read -r name verdict compiler platform limit flags <<<"$line"
  row=$(grep "^$name " "$work/out")
  got=$(tr -s ' ' '\n' <<<"${row#"$name"}" | grep -v '^$' | sort | uniq -c | awk '{ print $1, $2 }')
  [ "$got" = "$programs $verdict" ] || fail "$name: every program $verdict expected, got: $(tr '\n' ' ' <<<"$got")"
  case $verdict in
    ok) want_ok=$((want_ok + programs)) ;;
    absent) want_skipped=$((want_skipped + programs)) ;;
    *) want_failed=$((want_failed + programs)) ;;
  esac
done
grep -qx "judge-lines: $want_ok ok, $want_failed failed, $want_skipped skipped.*" "$work/out" ||
  fail "summary: $want_ok ok, $want_failed failed, $want_skipped skipped expected"
if [ $failed != 0 ]; then
  cat "$work/out" >&2
  exit 1
fi
echo "judge_lines_check: ${#lines[@]} lines, each with its verdict on $programs programs"
