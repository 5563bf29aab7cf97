#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Runs a command for the build <build-dir>: as it is, unless the build's
# programs are Windows programs (<build-dir>/target.tsv). Then the wine prefix
# <build-dir>/wine is made on first use, and one persistent wine server holds
# it for the whole command, so each program's start is quick; the server is
# stopped when the command ends. No display is needed: the programs are
# console programs.
# Usage: tools/emulator-session.sh <build-dir> <command>...
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
. "$root/tools/manifest.sh"
platform=$(target_fact "$build" platform)
if [ "${platform%%-*}" != windows ]; then
  exec "$@"
fi
export WINEPREFIX=$(cd "$build" && pwd)/wine WINEDEBUG=-all DISPLAY=
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
read_emulator "$build"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "${emulator[@]}" wineboot --init >/dev/null 2>&1 </dev/null
  "$wineserver" -w
fi
"$wineserver" -p
# wine's own services start with the first program and stay: started here,
# they hold none of a test's pipes open.
"${emulator[@]}" wineboot >/dev/null 2>&1 </dev/null
"$@"
status=$?
"$wineserver" -k
exit $status
