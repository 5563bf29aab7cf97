#!/usr/bin/env bash
# uninstall.sh <install_manifest.txt>: removes every file CMake listed as
# installed (DESTDIR included, as the list has it), then the folders of conrt's
# own (include/conrt, lib/cmake/conrt) that are left empty.
set -u
manifest=${1:?usage: tools/uninstall.sh <build>/install_manifest.txt}
if [ ! -f "$manifest" ]; then
  echo "uninstall: no $manifest: nothing was installed from this build" >&2
  exit 1
fi
removed=0
while IFS= read -r file; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file" && removed=$((removed + 1))
  fi
  case $file in
    */include/conrt/* | */lib/cmake/conrt/*) rmdir -- "$(dirname "$file")" 2>/dev/null ;;
  esac
done <"$manifest"
echo "uninstall: removed $removed files listed in $manifest"
