# SPDX-License-Identifier: 0BSD
# A Markdown page (docs/conrt.md) as an scdoc manual page, so that the page
# and its manual are one text. Run with -v page=<name> -v section=<n>
# -v summary=<the NAME line's words>. It knows the Markdown the page uses:
#   # title           dropped: the NAME section and DESCRIPTION take its place
#   ## heading        a section, in capitals
#   ### heading       a subsection
#   - item            a list item (indented lines continue it)
#   ``` ... ```       a literal block; so is a paragraph indented by 4 spaces
#   | a | b |         a table row: a tagged paragraph, a as the tag
#   `code`, **bold**, *emphasis*   bold, bold and underlined text
# scdoc's own markers (*, _, \) in the text are escaped.

BEGIN {
  print page "(" section ")"
  print ""
  print "# NAME"
  print ""
  print page " - " summary
  fenced = 0
  indented = 0
}

# scdoc's markers (\, * and _) in plain text, each escaped by a backslash.
# (Character by character: awk's gsub reads backslashes in its replacement
# differently from one awk to another.)
function escape(text) {
  return escape_these(text, "\\*_")
}

function escape_these(text, markers, out, i, c) {
  out = ""
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    out = out (index(markers, c) ? "\\" : "") c
  }
  return out
}

# One line of running text: code spans in bold; **strong** in bold,
# *emphasis* underlined; everything else escaped.
# A code span may go on over the next line (in_code then stays set); each
# line's part of it is bold on its own.
function inline(text, out, tick) {
  out = ""
  while (1) {
    tick = index(text, "`")
    if (in_code) {
      if (tick == 0) return out "*" escape(text) "*"
      out = out "*" escape(substr(text, 1, tick - 1)) "*"
      in_code = 0
    } else {
      if (tick == 0) return out prose(text)
      out = out prose(substr(text, 1, tick - 1))
      in_code = 1
    }
    text = substr(text, tick + 1)
  }
}

# A heading: its words as they stand (scdoc formats no heading).
function heading(text) {
  gsub(/`/, "", text)
  return escape(text)
}

function prose(text, out, strong, emphasis) {
  out = ""
  while (match(text, /\*\*[^*]+\*\*|\*[^* ][^*]*\*/)) {
    out = out escape(substr(text, 1, RSTART - 1))
    if (substr(text, RSTART, 2) == "**")
      out = out "*" escape(substr(text, RSTART + 2, RLENGTH - 4)) "*"
    else
      out = out "_" escape(substr(text, RSTART + 1, RLENGTH - 2)) "_"
    text = substr(text, RSTART + RLENGTH)
  }
  return out escape(text)
}

# A paragraph or list item is written as one line: scdoc fills it anyway, and
# a line of its own that starts with a marker (a bold number, say) would
# read as a list item.
function flush() {
  if (paragraph != "") print paragraph
  paragraph = ""
}

function close_indented() {
  if (indented) print "```"
  indented = 0
  held_blank = ""
}

fenced && /^```/ { print "```"; fenced = 0; next }
fenced { print escape_these($0, "\\"); next }
/^```/ { flush(); close_indented(); print "```"; fenced = 1; next }

# A paragraph indented by four spaces after a blank line: a literal block
# until the next line that is neither blank nor indented (blank lines inside
# it stay). scdoc reads escapes even there.
/^    / && (indented || previous_blank) {
  if (!indented) print "```"
  indented = 1
  printf "%s", held_blank
  held_blank = ""
  print escape_these(substr($0, 5), "\\")
  previous_blank = 0
  next
}
indented && /^$/ { held_blank = held_blank "\n"; next }
indented { blank = held_blank; close_indented(); printf "%s", blank }

/^# / { flush(); print "# DESCRIPTION"; previous_blank = 0; next }
/^## / { flush(); print "# " toupper(heading(substr($0, 4))); previous_blank = 0; next }
/^### / { flush(); print "## " heading(substr($0, 5)); previous_blank = 0; next }

# Table rows: the header row and the rule under it go; each other row is its
# first cell as a tag and the rest, indented, as its text.
/^\|/ {
  flush()
  row = $0
  sub(/^\| */, "", row)
  sub(/ *\| *$/, "", row)
  cells = split(row, cell, / *\| */)
  if (cell[1] ~ /^-+$/) { table_rule = 1; next }
  if (!table_rule) next  # the header row
  text = cell[2]
  for (i = 3; i <= cells; i++) text = text "; " cell[i]
  print "*" inline(cell[1]) "*"
  print "\t" inline(text)
  print ""
  previous_blank = 1
  next
}
{ table_rule = 0 }

# A blank line ends a paragraph, and any code span left open in it.
/^$/ { flush(); in_code = 0; print ""; previous_blank = 1; next }
/^- / { flush(); paragraph = "- " inline(substr($0, 3)); previous_blank = 0; next }
{
  text = $0
  sub(/^ +/, "", text)
  paragraph = paragraph (paragraph == "" ? "" : " ") inline(text)
  previous_blank = 0
}

END { flush(); close_indented() }
