#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Every source file carries "SPDX-License-Identifier: 0BSD" at its head.
#   tools/spdx.sh          adds the line to each source file without it
#   tools/spdx.sh --check  names each source file without it; exit status 1
#                          when there is one
# The source files: the tracked files (or, outside a git checkout, every file
# but the build folders) that are code or build files: C++ (.cpp, .hpp, .h),
# CMake (CMakeLists.txt, .cmake, .cmake.in), make (Makefile, debian/rules),
# shell (.sh, and any file whose first line starts a shell), awk and the
# pkg-config template. Data are not: examples, fuzz seeds and minimized
# cases, judge cases, plots, man page sources, documents and configuration.
# The line is the file's first, or its second after a "#!" line; C++ takes
# it as a // comment, the others as a # comment.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: 0BSD'

# The folders of data, left out before any file is looked at.
data='^(examples|fuzz/minimized|fuzz/seeds|fuzz/corpus|fuzz/out|tests/judge_cases)/'

listed_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./.git -prune -o -path './build' -prune -o -path './build-*' -prune -o -type f -print |
      sed 's|^\./||'
  fi | grep -vE "$data"
}

# The comment that starts the line in `file`: "//", "#", or nothing when
# the file is no source file.
comment_of() {
  local file=$1
  case $file in
    *.cpp | *.hpp | *.h) echo '//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | Makefile | */Makefile | debian/rules) echo '#' ;;
    *.sh | *.awk | *.pc.in) echo '#' ;;
    *) head -n 1 "$file" 2>/dev/null | grep -qE '^#!.*\b(sh|bash)\b' && echo '#' ;;
  esac
  return 0
}

# Whether the line, as its comment, is one of the file's first two lines (the
# second is where it goes after a "#!" line).
has_line() {
  head -n 2 "$1" | grep -qxF "$2 $line"
}

add_line() {
  local file=$1 comment=$2 head
  head=$(head -c 2 "$file")
  if [[ $head == '#!' ]]; then
    sed -i "1a $comment $line" "$file"
  elif [[ -s $file ]]; then
    sed -i "1i $comment $line" "$file"
  else
    echo "$comment $line" >"$file"
  fi
}

check=0
[[ ${1:-} == --check ]] && check=1
missing=0
while IFS= read -r file; do
  [[ -f $file ]] || continue
  comment=$(comment_of "$file")
  [[ -n $comment ]] || continue
  has_line "$file" "$comment" && continue
  if ((check)); then
    echo "spdx: $file has no \"$line\" line at its head" >&2
    missing=$((missing + 1))
  else
    add_line "$file" "$comment"
  fi
done < <(listed_files)
if ((check && missing)); then
  echo "spdx: $missing source files without their licence line (tools/spdx.sh adds it)" >&2
  exit 1
fi
exit 0
