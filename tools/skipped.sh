#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Lists the tests a ctest run skipped, each with its reason: the message the
# test gave when it skipped (GTEST_SKIP() << reason; the last line of its
# output when it skipped by its exit status), or ctest's own reason
# for a test it did not run. Reads the run's JUnit report
# (`ctest --output-junit <file>`); prints nothing when no test was skipped.
# Usage: tools/skipped.sh <report.xml>...
set -u
for report in "$@"; do
  [ -f "$report" ] || { echo "skipped: no report $report" >&2; exit 2; }
done
awk '
  function text(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\x27", s)
    gsub(/&amp;/, "\\&", s)
    return s
  }
  function attribute(line, name,    value) {
    if (!match(line, name "=\"[^\"]*\"")) return ""
    return substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
  }
  function finish() {
    if (test == "") return
    # A test that skipped by its exit status says why in its last line.
    if (reason == "" && message ~ /^SKIP_RETURN_CODE=/ && last != "") reason = last
    if (reason == "") reason = (message == "" ? "no reason given" : message)
    lines[++count] = sprintf("  %s: %s", text(test), text(reason))
    test = ""
  }
  /<testcase / {
    finish()
    status = attribute($0, "status")
    if (status == "notrun" || status == "disabled") {
      test = attribute($0, "name"); reason = ""; last = ""; taking = 0
      message = status == "disabled" ? "disabled (its DISABLED property)" : ""
    }
    next
  }
  test == "" { next }
  /<skipped / { message = attribute($0, "message"); if (message == "SKIP_REGULAR_EXPRESSION_MATCHED") message = ""; next }
  /<\/testcase>/ { finish(); next }
  {
    line = $0
    sub(/^[ \t]*<system-out>/, "", line); sub(/<\/system-out>$/, "", line)
    if (line != "") last = line
  }
  /^\[  SKIPPED \]/ { taking = 0; next }
  taking { reason = reason (reason == "" ? "" : " ") line; next }
  /: Skipped$/ { taking = 1; next }
  END {
    finish()
    if (count == 0) exit
    printf "Tests that did not run (%d), each with its reason:\n", count
    for (i = 1; i <= count; ++i) print lines[i]
  }
' "$@"
