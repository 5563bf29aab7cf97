#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# tools/skipped.sh on small reports: a test that ran is never listed (even
# with "Skipped" in its output), a skipped test is listed with its reason
# (all of its lines, the report's escapes undone), one that skipped by its
# exit status with its last line of output, a disabled one as such, a test
# ctest did not run with ctest's reason, and a report without any of them
# gives no output at all.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/mixed.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4">
	<testcase name="A.Runs" classname="A.Runs" time="0.1" status="run">
		<system-out>[ RUN      ] A.Runs
x.cpp:3: Skipped
not a skip: this test ran
[       OK ] A.Runs (0 ms)
</system-out>
	</testcase>
	<testcase name="bundle.B.Skips" classname="bundle.B.Skips" time="0.0" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>[ RUN      ] B.Skips
/src/b.cpp:9: Skipped
wine&apos;s &quot;console&quot; &lt;a&gt; &amp; more
on two lines
[  SKIPPED ] B.Skips (0 ms)
</system-out>
	</testcase>
	<testcase name="C.NotRun" classname="C.NotRun" time="0" status="notrun">
		<skipped message="Fixture dependency failed"/>
		<system-out></system-out>
	</testcase>
	<testcase name="d_check" classname="d_check" time="0.0" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>d_check: looking
d_check: skipped: no bundles in this build
</system-out>
	</testcase>
	<testcase name="e_off" classname="e_off" time="0" status="disabled">
		<system-out>Disabled</system-out>
	</testcase>
</testsuite>
XML
cat >"$work/none.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="1">
	<testcase name="A.Runs" classname="A.Runs" time="0.1" status="run">
		<system-out>[       OK ] A.Runs (0 ms)
</system-out>
	</testcase>
</testsuite>
XML
expected_mixed='Tests that did not run (4), each with its reason:
  bundle.B.Skips: wine'"'"'s "console" <a> & more on two lines
  C.NotRun: Fixture dependency failed
  d_check: d_check: skipped: no bundles in this build
  e_off: disabled (its DISABLED property)'
failed=0
check() {  # <report> <expected output>
  local got
  got=$(bash "$root/tools/skipped.sh" "$work/$1")
  if [ "$got" != "$2" ]; then
    printf 'skipped_check: on %s the list is\n%s\ninstead of\n%s\n' "$1" "$got" "$2" >&2
    failed=1
  fi
}
check mixed.xml "$expected_mixed"
check none.xml ""
[ $failed = 0 ] && echo "skipped_check: each report gives its list"
exit $failed
