#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Debian's packages of this tree, built as Debian builds them: the source
# tree (its tracked files and the new ones git does not ignore) copied into
# a fresh folder, `dpkg-buildpackage -us -uc` there (debian/): the source
# package (.dsc and .tar.xz) and the .debs (consuite, libconrt-dev and the
# -dbgsym one), moved into <out> with the .changes and the .buildinfo, then
# all of them checked by lintian, which fails on its errors and warnings.
# Usage: tools/debian-packages.sh <out>
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$(realpath -m "$1")
version=$(dpkg-parsechangelog -S Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/consuite-$version
mkdir -p "$source" "$out"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$source"
else
  tar --exclude='./build' --exclude='./build-*' -cf - . | tar -xf - -C "$source"
fi
(cd "$source" && bash "$top/tools/quietly.sh" dpkg-buildpackage -us -uc -J)
rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo "$out"/*.dsc "$out"/*.tar.xz
mv "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$work"/*.dsc "$work"/*.tar.xz "$out"/
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$out"/*.changes
else
  echo "debian-packages: lintian is not installed (apt-get install lintian); the packages are not checked" >&2
fi
