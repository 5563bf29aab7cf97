#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Every relative link of the documentation (README.md, BENCHMARKS.md and
# docs/*.md) points to a file that exists and, when it names a heading
# (`page.md#anchor`, `#anchor`), to a heading of that page. Anchors are the
# ones the usual Markdown renderers make: the heading's text in lower case,
# without the characters that are neither letters, digits, blanks, hyphens
# nor underscores, blanks turned into hyphens, and a repeated one numbered
# (-1, -2, ...). Links inside code (fenced blocks and `...`) are not links.
# Usage: tests/doc_links_check.sh [page.md ...]   (default: the pages above)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
if [ $# -gt 0 ]; then pages=("$@"); else pages=(README.md BENCHMARKS.md docs/*.md); fi

# The anchors of a page, one a line.
anchors() {
  awk '
    /^ *```/ { fence = !fence; next }
    fence || !/^#+ / { next }
    {
      text = $0
      sub(/^#+ +/, "", text); sub(/ +#* *$/, "", text)
      text = tolower(text)
      gsub(/[^a-z0-9 _-]/, "", text)
      gsub(/ /, "-", text)
      anchor = text
      if (text in seen) anchor = text "-" seen[text]
      seen[text]++
      print anchor
    }' "$1"
}

# The link targets of a page, outside code, one a line.
targets() {
  awk '
    /^ *```/ { fence = !fence; next }
    fence || /^(    |\t)/ { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^) ]+\)/)) {
        print substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

failed=0
checked=0
for page in "${pages[@]}"; do
  [ -f "$page" ] || { echo "doc_links_check: no page $page" >&2; failed=1; continue; }
  while IFS= read -r target; do
    case $target in
    *://* | mailto:*) continue ;;
    esac
    checked=$((checked + 1))
    file=${target%%#*}
    anchor=
    [ "$file" != "$target" ] && anchor=${target#*#}
    if [ -z "$file" ]; then
      file=$page
    else
      file=$(dirname "$page")/$file
    fi
    if [ ! -e "$file" ]; then
      echo "doc_links_check: $page links to $target: there is no $file" >&2
      failed=1
    elif [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "$anchor"; then
      echo "doc_links_check: $page links to $target: $file has no heading with the anchor #$anchor" >&2
      failed=1
    fi
  done < <(targets "$page")
done
[ $failed = 0 ] && echo "doc_links_check: $checked relative links in ${#pages[@]} pages, each to its file and heading"
exit $failed
