#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# The house style (.clang-format) over every tracked C++ file.
# Usage: tools/format.sh check   lists the files that differ from it and fails
#                                when there is one (nothing is changed)
#        tools/format.sh fix     rewrites those files in place
# CLANG_FORMAT names the clang-format to use (default: clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "format: no $clang_format (apt-get install clang-format)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp')

differing=()
for file in "${files[@]}"; do
  "$clang_format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done

case $mode in
  check)
    if ((${#differing[@]})); then
      printf '%s\n' "${differing[@]}"
      echo "format: ${#differing[@]} of ${#files[@]} files differ from .clang-format (make format fixes them)" >&2
      exit 1
    fi
    echo "format: all ${#files[@]} files follow .clang-format" >&2
    ;;
  fix)
    if ((${#differing[@]})); then
      "$clang_format" --style=file -i "${differing[@]}"
      printf 'formatted %s\n' "${differing[@]}"
    fi
    ;;
  *)
    echo "usage: tools/format.sh check|fix" >&2
    exit 2
    ;;
esac
