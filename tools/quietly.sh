#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# quietly.sh <command>...: runs the command with its output kept aside; prints
# nothing when it succeeds, and all of its output on standard error when it
# fails (with its exit status). For the build steps of `make` and `make run`.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then cat "$log" >&2; fi
exit $status
