#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# `make help` names every target the Makefile declares phony, each on one line
# with what it does, and every variable with a default on its own line: a
# target added without its "## ..." text, or a variable without its "#= ..."
# line, fails here.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
help=$(make --no-print-directory -C "$root" help) || { echo "make_help_check: make help failed" >&2; exit 1; }
targets=$(sed -n '/^\.PHONY:/,/[^\\]$/p' "$root/Makefile" | sed 's/^\.PHONY://; s/\\$//' | tr -s ' \t' '\n' | grep -v '^$')
missing=0
for target in $targets; do
  [ "$target" = all ] && continue  # `make` alone, the same as `make build`
  if ! grep -qE "^  make $target +[^ ]" <<<"$help"; then
    echo "make_help_check: make help has no line for $target" >&2
    missing=1
  fi
done
# Every variable the Makefile gives a default (`NAME ?= ...`) has its line
# under "Variables" too.
for variable in $(sed -n 's/^\([A-Z_][A-Z_0-9]*\) ?=.*/\1/p' "$root/Makefile"); do
  if ! grep -qE "^  $variable=[^ ]* +[^ ]" <<<"$help"; then
    echo "make_help_check: make help has no line for the variable $variable" >&2
    missing=1
  fi
done
lines=$(grep -c '^  make ' <<<"$help")
variables=$(grep -c '^  [A-Z_]*=' <<<"$help")
[ $missing = 0 ] && echo "make_help_check: $lines targets and $variables variables, each with its line"
exit $missing
