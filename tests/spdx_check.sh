#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# tools/spdx.sh on a small tree of its own: each file of the table either
# gains the licence line where its kind puts it, or stays as it was; --check
# names exactly the files that lack it, and passes once they have it.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" "$work/examples" "$work/fuzz/minimized/p" "$work/sub"
cp "$root/tools/spdx.sh" "$work/tools/"
spdx='SPDX-License-Identifier: 0BSD'

# <file> | <its text> | <its text after tools/spdx.sh> ("=" for unchanged)
cases=(
  "a.cpp|int x;\n|// $spdx\nint x;\n"
  "sub/b.hpp||// $spdx\n"
  "run.sh|#!/bin/sh\necho\n|#!/bin/sh\n# $spdx\necho\n"
  "sub/tool|#!/usr/bin/env bash\ntrue\n|#!/usr/bin/env bash\n# $spdx\ntrue\n"
  "CMakeLists.txt|project(x)\n|# $spdx\nproject(x)\n"
  "sub/Makefile|all:\n|# $spdx\nall:\n"
  "sub/x.cmake.in|set(a 1)\n|# $spdx\nset(a 1)\n"
  "c.cpp|// $spdx\nint y;\n|="
  "d.cpp|// tool: carries \"$spdx\" in its prose\n|// $spdx\n// tool: carries \"$spdx\" in its prose\n"
  "e.sh|# $spdx\ntrue\n|="
  "examples/p.in|1 2\n|="
  "fuzz/minimized/p/0a1b|#!/bin/sh\n|="
  "notes.md|# Notes\n|="
  "data.txt|1\n|="
)
expected_missing=()
# The script is a source file of the tree too.
head -n 2 "$work/tools/spdx.sh" | grep -qxF "# $spdx" || expected_missing+=(tools/spdx.sh)
for row in "${cases[@]}"; do
  IFS='|' read -r file text after <<<"$row"
  printf "$text" >"$work/$file"
  [[ $after == = ]] || expected_missing+=("$file")
done
(cd "$work" && git init -q && git add -A) || { echo "spdx_check: git failed" >&2; exit 1; }

failed=0
check_out=$(bash "$work/tools/spdx.sh" --check 2>&1)
status=$?
[[ $status == 1 ]] || { echo "spdx_check: --check gave status $status before, not 1" >&2; failed=1; }
named=$(sed -n 's/^spdx: \(.*\) has no .*/\1/p' <<<"$check_out" | sort)
wanted=$(printf '%s\n' "${expected_missing[@]}" | sort)
[[ $named == "$wanted" ]] || { printf 'spdx_check: --check named\n%s\nnot\n%s\n' "$named" "$wanted" >&2; failed=1; }

bash "$work/tools/spdx.sh" || { echo "spdx_check: adding the lines failed" >&2; failed=1; }
bash "$work/tools/spdx.sh"  # a second run adds nothing
for row in "${cases[@]}"; do
  IFS='|' read -r file text after <<<"$row"
  [[ $after == = ]] && after=$text
  if ! cmp -s <(printf "$after") "$work/$file"; then
    echo "spdx_check: $file became [$(od -An -c "$work/$file" | tr -s ' ')]" >&2
    failed=1
  fi
done
bash "$work/tools/spdx.sh" --check || { echo "spdx_check: --check fails after the lines were added" >&2; failed=1; }
((failed == 0)) && echo "spdx_check: ${#cases[@]} files, each as it should be"
exit $failed
