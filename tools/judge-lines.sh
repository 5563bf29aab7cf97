#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Compiles every bundle (<build>/bundle/<program>.cpp) as the judges do, by
# the compile lines of tools/judge-lines.tsv, and checks each on its example:
# it must compile without a diagnostic under the line plus -Wall -Wextra, and
# print exactly examples/<program>.ans on examples/<program>.in, with exit
# status 0. Prints one table of verdicts, line by program, the first that
# applies:
#   absent   the line's compiler (or wine) is not installed: skipped
#   error    did not compile
#   wrong    a wrong answer, or an exit status other than 0
#   large    compiled and answered, but larger than the judge takes (the
#            line's limit)
#   warning  compiled with a diagnostic
#   ok       compiled silently and answered its example
# Each cell's command, diagnostics and run are in <its folder>/log/<program>.
# Usage: tools/judge-lines.sh <mode> <build-dir> [line]...
#   lines  each line at its own standard, into <build>/judge-lines/<line>/
#   sweep  each line at C++17, C++20 and C++23 in turn (its -std replaced,
#          GNU dialect kept), into <build>/judge-lines/sweep/<line>-<std>/
#   suite  the lines whose suite column says yes (or the lines named): their
#          bundles and the test fixtures' bundles, then the end-to-end suites
#          (ctest label "programs", the bundle. runs) against them
#   doc    (a page in place of the lines; default docs/judging.md) the
#          table's lines and each bundle's size, written into the page
# With no line named, every line of the table. JUDGE_LINES_JOBS compiles that
# many at once (default: the processors this process may run on);
# JUDGE_LINES_TABLE names another table. Exit status 1 when a verdict is not
# ok or a suite fails, 2 on a usage error.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/manifest.sh"
table=${JUDGE_LINES_TABLE:-$root/tools/judge-lines.tsv}
standards=(c++17 c++20 c++23)

usage() {
  echo "usage: tools/judge-lines.sh lines|sweep|suite <build-dir> [line]..." >&2
  echo "       tools/judge-lines.sh doc <build-dir> [page]" >&2
  exit 2
}

# table_rows: name kind compiler platform suite limit flags, tab separated, one line
# each, comments and the header left out.
table_rows() {
  grep -v '^#' "$table" | tail -n +2
}

# The wine that runs a platform's programs ("" for a Linux platform), and the
# options of its prefix: 32-bit programs under a 32-bit prefix.
wine_loader() {
  case $1 in
    windows-x86_64) command -v /usr/lib/wine/wine64 wine64 | head -n 1 ;;
    windows-i686) command -v /usr/lib/wine/wine wine | head -n 1 ;;
  esac
}
wine_arch() {
  case $1 in
    windows-x86_64) echo win64 ;;
    windows-i686) echo win32 ;;
  esac
}

# The folder of a platform's wine session: <build>/judge-lines/<platform>/,
# its prefix in wine/ (tools/emulator-session.sh holds one server for it).
session_dir() {
  echo "$out/$1"
}

# The binutils that read a platform's programs: <tool> of the platform's
# own binutils where installed, else the build machine's.
binutils_tool() {
  local prefix=
  case $1 in
    windows-x86_64) prefix=x86_64-w64-mingw32- ;;
    windows-i686) prefix=i686-w64-mingw32- ;;
    linux-i386) prefix=i686-linux-gnu- ;;
  esac
  command -v "$prefix$2" "$2" | head -n 1
}

# write_target <dir> <platform>: <dir>/target.tsv (cmake/target.cmake's
# facts), the emulator a Windows platform's wine in the platform's prefix.
write_target() {
  local dir=$1 platform=$2 suffix=- wine
  mkdir -p "$dir"
  {
    printf 'platform\t%s\n' "$platform"
    printf 'addr2line\t%s\nobjcopy\t%s\n' "$(binutils_tool "$platform" addr2line)" "$(binutils_tool "$platform" objcopy)"
    if [[ $platform == windows-* ]]; then
      suffix=.exe
      wine=$(wine_loader "$platform")
      printf 'emulator\t%s\n' "$(command -v env)" "WINEPREFIX=$(session_dir "$platform")/wine" \
        "WINEARCH=$(wine_arch "$platform")" WINEDEBUG=-all DISPLAY= "$wine"
    fi
    printf 'executable_suffix\t%s\n' "$suffix"
  } > "$dir/target.tsv"
}

# missing <compiler> <platform>: what of the line is not installed ("" if all is).
missing() {
  command -v "$1" >/dev/null || { echo "$1"; return; }
  if [[ $2 == windows-* ]] && [ -z "$(wine_loader "$2")" ]; then echo wine; fi
}

# std_option <compiler> <standard>: the option that names the standard, by
# its later name where the compiler knows only the draft's (c++2b for c++23).
std_option() {
  local compiler=$1 standard=$2
  if [[ $standard == *23 ]] && ! "$compiler" -std="$standard" -x c++ -fsyntax-only /dev/null 2>/dev/null; then
    standard=${standard%23}2b
  fi
  echo "-std=$standard"
}

# at_standard <compiler> <flags> <c++NN>: the flags with their standard
# replaced by c++NN where they name one (gnu++NN where it is GNU's), else
# with gnu++NN, the dialect of the compiler's default, added.
at_standard() {
  local compiler=$1 flags=$2 standard=$3 words=() word named=
  for word in $flags; do
    if [[ $word == -std=* ]]; then
      named=$word
      [[ $word == -std=gnu* ]] && word=$(std_option "$compiler" "gnu${standard#c}") || word=$(std_option "$compiler" "$standard")
    fi
    words+=("$word")
  done
  [ -z "$named" ] && words+=("$(std_option "$compiler" "gnu${standard#c}")")
  echo "${words[*]}"
}

# ---- One cell: one bundle compiled by one line and run on its example ----

# cell <job>: the job's fields, tab separated: the cell's folder, compiler,
# platform, source size limit, flags, program, source, input, answer,
# checked (1: a checked program, whose output is binary on Windows too). Writes the verdict into
# <dir>/result/<program> and what led to it into <dir>/log/<program>.
cell() {
  local dir compiler platform limit flags program source input answer checked
  IFS=$'\t' read -r dir compiler platform limit flags program source input answer checked <<<"$1"
  local suffix= log=$dir/log/$program
  [[ $platform == windows-* ]] && suffix=.exe
  local binary=$dir/bundle/bin/$program$suffix
  mkdir -p "$dir/bundle/bin" "$dir/log" "$dir/result"
  verdict() {
    echo "$1" > "$dir/result/$program"
  }
  local options
  read -ra options <<<"$flags"
  echo "\$ $compiler ${options[*]} -Wall -Wextra $source -o $binary" > "$log"
  if ! "$compiler" "${options[@]}" -Wall -Wextra "$source" -o "$binary" >>"$log" 2>&1; then
    verdict error
    return
  fi
  local diagnostics
  diagnostics=$(wc -l < "$log")
  local expected=$answer output
  output=$(mktemp)
  # A plain Windows program writes a text stream: CR LF for each LF.
  if [[ $platform == windows-* ]] && [ "$checked" = 0 ]; then
    expected=$(mktemp)
    perl -pe 's/\n/\r\n/' "$answer" > "$expected"
  fi
  local emulator status tries=0
  read_emulator "$dir"
  # Wine now and then fails to start a program on a loaded machine: it ends
  # with nothing written, and is started again.
  while :; do
    timeout 120 "${emulator[@]}" "$binary" < "$input" > "$output" 2>>"$log"
    status=$?
    ((${#emulator[@]} && status != 0 && tries < 2)) && [ ! -s "$output" ] || break
    tries=$((tries + 1))
  done
  if [ $status -ne 0 ] || ! cmp -s "$output" "$expected"; then
    echo "exit status $status; output:" >> "$log"
    cat "$output" >> "$log"
    verdict wrong
  elif [ "$limit" != - ] && [ "$(wc -c < "$source")" -gt "$limit" ]; then
    echo "$(wc -c < "$source") bytes, more than the judge takes ($limit)" >> "$log"
    verdict large
  elif [ "$diagnostics" -gt 1 ]; then
    verdict warning
  else
    verdict ok
  fi
  rm -f "$output"
  [ "$expected" != "$answer" ] && rm -f "$expected"
}

# ---- The matrix ----

# The jobs of one line's folder: one per program, on stdout.
line_jobs() {
  local dir=$1 compiler=$2 platform=$3 limit=$4 flags=$5 name input checked
  while IFS=$'\t' read -r name input checked; do
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$dir" "$compiler" "$platform" "$limit" "$flags" "$name" \
      "$build/bundle/$name.cpp" "$input" "$root/examples/$name.ans" "$checked"
  done < <(manifest_rows name example checked)
}

# The rows of the table (name kind compiler platform suite limit flags) that this
# run covers, in the table's order: the lines named, else every line (the
# suite mode: those whose suite column says yes).
chosen_rows() {
  local row name
  while IFS= read -r row; do
    name=${row%%$'\t'*}
    if (($#)); then
      printf '%s\n' "$@" | grep -qxF "$name" || continue
    elif [ "$mode" = suite ]; then
      [ "$(cut -f5 <<<"$row")" = yes ] || continue
    fi
    echo "$row"
  done < <(table_rows)
}

# Folders of the cells, "<dir>\t<label>\t<compiler>\t<platform>\t<limit>\t<flags>",
# one per line and standard of this run.
cell_folders() {
  local name kind compiler platform suite limit flags standard
  while IFS=$'\t' read -r name kind compiler platform suite limit flags; do
    if [ "$mode" = sweep ]; then
      for standard in "${standards[@]}"; do
        local at=$flags
        command -v "$compiler" >/dev/null && at=$(at_standard "$compiler" "$flags" "$standard")
        printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$out/sweep/$name-$standard" "$name $standard" "$compiler" "$platform" \
          "$limit" "$at"
      done
    else
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$out/$name" "$name" "$compiler" "$platform" "$limit" "$flags"
    fi
  done < <(chosen_rows "$@")
}

# run_in_sessions <command>...: the command inside one wine session for each
# Windows platform among the cells (tools/emulator-session.sh).
run_in_sessions() {
  local sessions=() platform
  for platform in $(cut -f4 "$folders" | sort -u); do
    [[ $platform == windows-* ]] && [ -n "$(wine_loader "$platform")" ] || continue
    write_target "$(session_dir "$platform")" "$platform"
    sessions+=(bash "$root/tools/emulator-session.sh" "$(session_dir "$platform")")
  done
  "${sessions[@]}" "$@"
}

# The table: one row per cell folder, one column per program.
print_table() {
  local programs width=7 name dir label compiler platform flags absent
  programs=$(manifest_programs)
  for name in $programs; do ((${#name} > width)) && width=${#name}; done
  local first=$(($(cut -f2 "$folders" | wc -L) + 2))
  ((first < 6)) && first=6
  printf "%-${first}s" line
  for name in $programs; do printf " %-${width}s" "$name"; done | sed 's/ *$//'
  echo
  local ok=0 failed=0 skipped=0
  while IFS=$'\t' read -r dir label compiler platform limit flags; do
    absent=$(missing "$compiler" "$platform")
    local row
    row=$(printf "%-${first}s" "$label")
    for name in $programs; do
      local verdict=absent
      [ -z "$absent" ] && verdict=$(cat "$dir/result/$name" 2>/dev/null || echo missing)
      row+=$(printf " %-${width}s" "$verdict")
      case $verdict in
        ok) ok=$((ok + 1)) ;;
        absent) skipped=$((skipped + 1)) ;;
        *) failed=$((failed + 1)) ;;
      esac
    done
    echo "${row%"${row##*[! ]}"}"
  done < "$folders"
  echo
  while IFS=$'\t' read -r dir label compiler platform limit flags; do
    absent=$(missing "$compiler" "$platform")
    if [ -n "$absent" ]; then
      echo "  $label: skipped, $absent is not installed"
    else
      echo "  $label: $compiler $flags"
    fi
  done < "$folders"
  echo "judge-lines: $ok ok, $failed failed, $skipped skipped (each cell's log: <its folder>/log/<program>)"
  [ $failed = 0 ]
}

# ---- The suite on a line's bundles ----

# suite_tables <dir>: the build's tables for the line's folder, naming its
# bundles: programs.tsv with the paths of its programs, fixtures.tsv with
# those of its fixtures.
suite_tables() {
  local dir=$1 suffix
  suffix=$(target_fact "$dir" executable_suffix)
  [ "$suffix" = - ] && suffix=
  awk -F'\t' -v OFS='\t' -v bin="$dir/bundle/bin/" -v suffix="$suffix" '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == "path") p = i; print; next }
    { $p = bin $1 suffix; print }' "$build/programs.tsv" > "$dir/programs.tsv"
  {
    printf 'name\tpath\n'
    for source in "$build"/bundle/fixtures/*.cpp; do
      local name
      name=$(basename "$source" .cpp)
      printf '%s\t%s\n' "$name" "$dir/bundle/fixtures/bin/$name$suffix"
    done
  } > "$dir/fixtures.tsv"
}

# The suites' other builds of a line, one a line: "<source>\t<output>" for
# each test fixture's bundle, and "<bundle>\t<output>\t-hook" for each
# failing-call test build the native build makes of a program or fixture
# (its <bin>/hooked/<name>): the bundle compiled with the hook beside it.
suite_builds() {
  local dir=$1 suffix=$2 source name kind
  for source in "$build"/bundle/fixtures/*.cpp; do
    printf '%s\t%s\n' "$source" "$dir/bundle/fixtures/bin/$(basename "$source" .cpp)$suffix"
  done
  for kind in . fixtures; do
    for name in "$build/bundle/$kind/bin/hooked"/*; do
      [ -f "$name" ] || continue
      name=$(basename "$name" .exe)
      printf '%s\t%s\t-hook\n' "$build/bundle/$kind/$name.cpp" "$dir/bundle/$kind/bin/hooked/$name$suffix"
    done
  done
}

# compile_suite_builds <dir> <compiler> <flags>: those builds, by the line,
# in parallel; fails when one does not compile.
compile_suite_builds() {
  local dir=$1 compiler=$2 flags=$3 suffix
  suffix=$(target_fact "$dir" executable_suffix)
  [ "$suffix" = - ] && suffix=
  mkdir -p "$dir/log"
  export compiler flags dir hook="$root/tests/hook/failing_calls.cpp" platform_dir="$root/platform"
  suite_builds "$dir" "$suffix" | xargs -d '\n' -P "$jobs" -n 1 bash -c '
    IFS=$'"'"'\t'"'"' read -r source output extra <<<"$1"
    read -ra options <<<"$flags"
    sources=("$source")
    [ "$extra" = -hook ] && sources+=("-I$platform_dir" "$hook")
    log=$dir/log/suite-$(tr / - <<<"${output#"$dir/bundle/"}")
    mkdir -p "$(dirname "$output")"
    "$compiler" "${options[@]}" "${sources[@]}" -o "$output" >"$log" 2>&1 ||
      { echo "judge-lines: $output does not compile under $compiler $flags:" >&2; cat "$log" >&2; exit 1; }' -
}

# suite <dir> <label> <compiler> <platform> <flags>: the end-to-end suites of
# the native build against the line's bundles.
suite() {
  local dir=$1 label=$2 compiler=$3 platform=$4 flags=$5 retry=()
  echo "== the suite on the bundles of $label: $compiler $flags"
  compile_suite_builds "$dir" "$compiler" "$flags" || return 1
  suite_tables "$dir"
  [[ $platform == windows-* ]] && retry=(--repeat until-pass:2)
  SUITE_TARGET_BUILD=$dir ctest --test-dir "$build" -L programs -R '^bundle\.' -j "$jobs" \
    --output-on-failure "${retry[@]}" </dev/null
}

suites() {
  local status=0 dir label compiler platform limit flags
  while IFS=$'\t' read -r dir label compiler platform limit flags; do
    if [ -n "$(missing "$compiler" "$platform")" ]; then
      echo "== the suite on the bundles of $label: skipped, $(missing "$compiler" "$platform") is not installed"
      continue
    fi
    suite "$dir" "$label" "$compiler" "$platform" "$flags" || status=1
  done < "$folders"
  return $status
}

# ---- The page that says what is tested ----

# The place a platform's programs run, in words.
platform_words() {
  case $1 in
    linux-x86_64) echo "Linux x86-64" ;;
    linux-i386) echo "Linux i686 (32-bit)" ;;
    windows-x86_64) echo "Windows x86-64 (wine)" ;;
    windows-i686) echo "Windows i686 (32-bit wine)" ;;
    *) echo "$1" ;;
  esac
}

# The tables of the page: every line of the table, and each bundle's size
# in KiB, rounded.
doc_tables() {
  local name kind compiler platform suite limit flags program
  echo "| Line | Judge | Compile line | Run here on | Largest source | Suite |"
  echo "| --- | --- | --- | --- | --- | --- |"
  while IFS=$'\t' read -r name kind compiler platform suite limit flags; do
    [ "$limit" = - ] && limit= || limit="$((limit / 1024)) KiB"
    [ "$suite" = yes ] && suite=yes || suite=
    echo "| \`$name\` | $kind | \`$compiler $flags <program>.cpp\` | $(platform_words "$platform") | $limit | $suite |"
  done < <(table_rows)
  echo
  echo "| Program | Bundle |"
  echo "| --- | --- |"
  for program in $(manifest_programs); do
    echo "| \`$program\` | $((($(wc -c < "$build/bundle/$program.cpp") + 512) / 1024)) KiB |"
  done
}

# write_doc <page>: the tables between the page's two marks, written anew.
doc_begin='<!-- judge-lines: the tables up to the end mark are written by `make judge-doc` -->'
doc_end='<!-- judge-lines: end -->'
write_doc() {
  local page=$1 tables
  if ! grep -qxF "$doc_begin" "$page" || ! grep -qxF "$doc_end" "$page"; then
    echo "judge-lines: $page has no marks for the tables ($doc_begin, $doc_end)" >&2
    return 2
  fi
  tables=$(mktemp)
  doc_tables > "$tables"
  awk -v begin="$doc_begin" -v end="$doc_end" -v tables="$tables" '
    $0 == begin { print; print ""; while ((getline line < tables) > 0) print line; print ""; skip = 1; next }
    $0 == end { skip = 0 }
    !skip' "$page" > "$page.new" && mv "$page.new" "$page"
  rm -f "$tables"
}

# ---- Entry ----

if [ "${1:-}" = --cell ]; then
  cell "$2"
  exit 0
fi
[ $# -ge 2 ] || usage
mode=$1
build=$2
shift 2
case $mode in lines | sweep | suite | doc) ;; *) usage ;; esac
manifest=$build/programs.tsv
if [ ! -f "$manifest" ] || [ ! -f "$build/bundle/$(manifest_programs | head -n 1).cpp" ]; then
  echo "judge-lines: no bundles in $build/bundle; run make bundle first" >&2
  exit 2
fi
if [ "$mode" = doc ]; then
  write_doc "${1:-$root/docs/judging.md}"
  exit $?
fi
if [ "$mode" = suite ] && ! ls "$build"/bundle/fixtures/*.cpp >/dev/null 2>&1; then
  echo "judge-lines: no test fixtures' bundles in $build/bundle/fixtures; run make build-all first" >&2
  exit 2
fi
for name in "$@"; do
  table_rows | cut -f1 | grep -qxF "$name" || { echo "judge-lines: no line $name in $table" >&2; exit 2; }
done
build=$(cd "$build" && pwd)
out=$build/judge-lines
jobs=${JUDGE_LINES_JOBS:-$(nproc)}
mkdir -p "$out"
folders=$(mktemp)
jobs_file=$(mktemp)
trap 'rm -f "$folders" "$jobs_file"' EXIT
cell_folders "$@" > "$folders"

# The cells and suites run inside one wine session for each Windows platform
# among them, this script started again there.
if [ -z "${JUDGE_LINES_IN_SESSION:-}" ]; then
  run_in_sessions env JUDGE_LINES_IN_SESSION=1 bash "$0" "$mode" "$build" "$@"
  exit $?
fi
# Every cell whose compiler is installed, all at once.
while IFS=$'\t' read -r dir label compiler platform limit flags; do
  rm -rf "$dir/result"
  [ -n "$(missing "$compiler" "$platform")" ] && continue
  write_target "$dir" "$platform"
  line_jobs "$dir" "$compiler" "$platform" "$limit" "$flags" >> "$jobs_file"
done < "$folders"
xargs -d '\n' -P "$jobs" -n 1 bash "$0" --cell < "$jobs_file"
print_table
status=$?
if [ "$mode" = suite ]; then
  suites || status=1
fi
exit $status
