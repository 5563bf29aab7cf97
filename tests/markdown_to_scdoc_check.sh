#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# docs/man/markdown-to-scdoc.awk, which makes conrt(3) from docs/conrt.md,
# on each kind of Markdown the page uses: the scdoc it writes after the NAME
# section, byte for byte; then conrt(3) itself through scdoc, when scdoc is
# there, with every subsection of docs/conrt.md in it.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
awk_script=$root/docs/man/markdown-to-scdoc.awk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pairs: the Markdown, and the scdoc it becomes.
cases=(
  $'# Title\n\n## Two words\n\n### `f(a_b)`\n'
  $'# DESCRIPTION\n\n# TWO WORDS\n\n## f(a\\_b)\n'
  # A paragraph is one line; emphasis underlined, strong and code bold.
  $'A *b* and **c** and `d_e`\nnext line.\n'
  $'A _b_ and *c* and *d\\_e* next line.\n'
  # A line that starts with a bold number joins its paragraph (on a line of
  # its own scdoc would read it as a list item).
  $'Errors:\n**106** when bad.\n'
  $'Errors: *106* when bad.\n'
  # A code span over two lines: each line\'s part bold.
  $'or `x();\n  y();` end\n'
  $'or *x();* *y();* end\n'
  $'- one\n  two\n- three\n'
  $'- one two\n- three\n'
  # Literal blocks keep their text; scdoc reads backslashes even there.
  $'```cpp\nprintf("\\n");\n```\n'
  $'```\nprintf("\\\\n");\n```\n'
  $'Run:\n\n    $ a\n\n    b\n\nAfter.\n'
  $'Run:\n\n```\n$ a\n\nb\n```\n\nAfter.\n'
  # A table: the header row and the rule go, each row is a tagged paragraph.
  $'| n | cause |\n|---|---|\n| 101 | `x` |\n| other | a; b |\n'
  $'*101*\n\t*x*\n\n*other*\n\ta; b\n\n'
  # scdoc's own markers in plain text, escaped.
  $'a_b * c\\d\n'
  $'a\\_b \\* c\\\\d\n'
)

failed=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  printf '%s' "${cases[i]}" >"$work/in.md"
  printf '%s' "${cases[i + 1]}" >"$work/want"
  awk -v page=x -v section=3 -v summary=y -f "$awk_script" "$work/in.md" | tail -n +6 >"$work/got"
  if ! cmp -s "$work/want" "$work/got"; then
    printf 'markdown_to_scdoc: case %d gave\n%s\nnot\n%s\n' $((i / 2 + 1)) "$(cat -A "$work/got")" \
      "$(cat -A "$work/want")" >&2
    failed=1
  fi
done

if command -v scdoc >/dev/null; then
  awk -v page=conrt -v section=3 -v "summary=the checked console runtime" -f "$awk_script" \
    "$root/docs/conrt.md" >"$work/conrt.3.scd"
  if ! scdoc <"$work/conrt.3.scd" >"$work/conrt.3" 2>"$work/scdoc.err"; then
    echo "markdown_to_scdoc: scdoc refuses conrt(3): $(cat "$work/scdoc.err")" >&2
    failed=1
  fi
  while IFS= read -r heading; do
    title=${heading#\#\#\# }
    title=${title//\`/}
    sed 's/\\_/_/g' "$work/conrt.3" | grep -qxF ".SS $title" || { echo "markdown_to_scdoc: conrt(3) has no subsection $title" >&2; failed=1; }
  done < <(grep '^### ' "$root/docs/conrt.md")
else
  echo "markdown_to_scdoc: scdoc is not installed; conrt(3) itself not checked"
fi
((failed == 0)) && echo "markdown_to_scdoc: $((${#cases[@]} / 2)) cases, and conrt(3)"
exit $failed
