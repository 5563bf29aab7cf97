#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# The Windows zip's README.txt, in CR LF: how to run the programs from cmd
# and what their exit statuses say, then each program's manual page as plain
# text (its NAME, what it reads and prints, and its EXIT STATUS).
# Usage: readme.sh <README.txt> <version> <platform> <scdoc> <page.scd>...
set -euo pipefail
out=$1 version=$2 platform=$3 scdoc=$4
shift 4
folder=consuite-$version-$platform

# A page as plain text, 76 columns wide: without the running head and foot
# and without SEE ALSO (it names manual pages of the Linux build).
page_text() {
  "$scdoc" <"$1" | MANWIDTH=76 nroff -man -Tascii -rLL=76n 2>/dev/null | col -bx | awk '
    NR <= 3 && /^[^ ]/ { next }                 # the running head
    /^SEE ALSO/ { skip = 1; next }
    /^[A-Z]/ { skip = 0 }
    /^ +[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] +[^ ]+\([0-9]\)$/ { next }  # the running foot
    !skip { print }' | cat -s
}

{
  cat <<TEXT
consuite $version for Windows ($platform)

This folder holds $# console programs (bin\\*.exe). Each reads one problem
instance from standard input and writes its answer to standard output;
every byte it writes and its exit status are part of its contract.
LICENSE.txt is the licence (0BSD).

Running a program from cmd
--------------------------

  cd $folder\\bin
  addpair.exe < input.txt
  addpair.exe < input.txt > answer.txt
  echo %ERRORLEVEL%

%ERRORLEVEL% is the exit status of the last run: 0 when the program
succeeded, otherwise the number its section below gives. A program run
without "< file" reads what is typed; end the input with Ctrl-Z and Enter.
The programs built on the checked runtime end a failed check with a
message "Runtime error <n> at \$<place>" and a back-trace, and exit status
<n> (modulo 256).

The programs
------------
TEXT
  for page in "$@"; do
    echo
    page_text "$page"
  done
} | sed 's/$/\r/' >"$out"
