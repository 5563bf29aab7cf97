#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# uninstall.sh <install_manifest.txt>: removes every file CMake listed as
# installed, below DESTDIR when it is set (the list names the files without
# it), then the folders of its own (include/conrt, lib/cmake/conrt,
# share/doc/consuite) that are left empty.
set -u
manifest=${1:?usage: tools/uninstall.sh <build>/install_manifest.txt}
if [ ! -f "$manifest" ]; then
  echo "uninstall: no $manifest: nothing was installed from this build" >&2
  exit 1
fi
removed=0
root=${DESTDIR:-}
while IFS= read -r listed || [ -n "$listed" ]; do
  [ -n "$listed" ] || continue
  file=$root$listed
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file" && removed=$((removed + 1))
  fi
  case $file in
    */include/conrt/* | */lib/cmake/conrt/* | */share/doc/consuite/*) rmdir -- "$(dirname "$file")" 2>/dev/null ;;
  esac
done <"$manifest"
echo "uninstall: removed $removed files listed in $manifest${root:+ below $root}"
