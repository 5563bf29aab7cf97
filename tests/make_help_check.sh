#!/usr/bin/env bash
# `make help` names every target the Makefile declares phony, each on one line
# with what it does: a target added without its "## ..." text fails here.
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
lines=$(grep -c '^  make ' <<<"$help")
[ $missing = 0 ] && echo "make_help_check: $lines targets, each with its line"
exit $missing
