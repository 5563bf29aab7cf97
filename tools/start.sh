#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Starts <program> of the build <build-dir> with the given arguments, on this
# machine: through the build's emulator when it is a cross build
# (<build-dir>/target.tsv), else directly.
# Usage: tools/start.sh <build-dir> <program> [argument]...
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
. "$root/tools/manifest.sh"
read_emulator "$build"
exec "${emulator[@]}" "$@"
