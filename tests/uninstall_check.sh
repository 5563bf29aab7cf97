#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# An install into a staging root and its uninstall (tools/uninstall.sh): every
# installed file goes, a file of someone else's in the same folders stays, and
# the build's own list of the last install is left as it was.
# Usage: tests/uninstall_check.sh <build-dir>
set -u
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
list=$build/install_manifest.txt
kept=$(mktemp)
had_list=0
if [ -f "$list" ]; then cp "$list" "$kept" && had_list=1; fi
restore() {
  if [ $had_list = 1 ]; then cp "$kept" "$list"; else rm -f "$list"; fi
  rm -rf "$stage" "$kept"
}
trap restore EXIT
fail() { echo "uninstall_check: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /opt/consuite >/dev/null || fail "the install failed"
installed=$(find "$stage" -type f | wc -l)
[ "$installed" -ge 20 ] || fail "only $installed files installed"
[ -x "$stage/opt/consuite/bin/conrt-judge" ] || fail "no conrt-judge installed"
touch "$stage/opt/consuite/bin/theirs" "$stage/opt/consuite/include/theirs.h"
out=$(DESTDIR=$stage bash "$root/tools/uninstall.sh" "$list") || fail "uninstall failed"
[ "$out" = "uninstall: removed $installed files listed in $list below $stage" ] || fail "said: $out"
left=$(cd "$stage" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./opt/consuite/bin/theirs ./opt/consuite/include/theirs.h " ] || fail "left behind: $left"
[ ! -d "$stage/opt/consuite/include/conrt" ] || fail "include/conrt is left"
echo "uninstall_check: $installed files installed and removed"
