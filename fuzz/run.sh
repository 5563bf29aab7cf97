#!/usr/bin/env bash
# Coverage-guided fuzzing of every program on its standard input.
#
#   make fuzz [FUZZ_SECONDS=30]        or        fuzz/run.sh [program ...]
#
# 1. Runs the test suite once (release build) with SUITE_SEED_DIR set, so that
#    every input a test feeds a program is kept as a seed; examples/<program>.in
#    is a seed too.
# 2. Builds each program found in programs/*/ on its own with afl-clang-fast++,
#    AddressSanitizer and UndefinedBehaviorSanitizer (no recovery) into
#    build-fuzz/, with CONRT_LEAVE_FAULTS so that processor faults reach the
#    sanitizers and the fuzzer. A program that does not build is reported and
#    skipped.
# 3. Shrinks the seeds with afl-cmin and runs afl-fuzz on the real binary
#    (input on standard input) for FUZZ_SECONDS, with the dictionary of the
#    token forms that program reads, at most FUZZ_JOBS programs at a time.
# 4. Reproduces every crash for its sanitizer report, and re-runs every input
#    that hit the per-execution time limit: one that ends given
#    FUZZ_HANG_SECONDS is slow, not hung; one that still runs is a legitimate
#    long run when the program announces a count as its first token and the
#    same input with smaller counts shows the run time growing with that count
#    beyond the limit; anything else is a real hang.
#
# Prints one line per program (executions, crashes, hangs, long runs) and where
# the inputs are; exits 1 when a crash or a real hang was found, 2 when nothing
# was found but a program could not be built or fuzzed.
#
# Settings (environment or make variables):
#   FUZZ_SECONDS       fuzzing time per program (30)
#   FUZZ_JOBS          programs fuzzed at the same time (the processor count)
#   FUZZ_TIMEOUT_MS    time limit of one execution while fuzzing (1000)
#   FUZZ_HANG_SECONDS  time limit of each re-run of a timed-out input (10)
#   FUZZ_HANG_CHECKS   timed-out inputs re-run per program (32); the others
#                      are listed as not checked
#   FUZZ_SEED_TESTS=0  keep the seeds of the previous run instead of running
#                      the test suite again
# Results: fuzz/out/<program>/ (afl/default/crashes, afl/default/hangs, each
# input with its report as <input>.txt, report.txt), fuzz/out/summary.txt;
# the shrunk seeds in fuzz/corpus/<program>/.

set -u
cd "$(dirname "$0")/.." || exit 2
root=$PWD

seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-$(nproc)}
timeout_ms=${FUZZ_TIMEOUT_MS:-1000}
hang_seconds=${FUZZ_HANG_SECONDS:-10}
hang_checks=${FUZZ_HANG_CHECKS:-32}
timeout_seconds=$(awk -v ms="$timeout_ms" 'BEGIN { printf "%.3f", ms / 1000 }')
build=$root/build-fuzz
out=$root/fuzz/out
corpus=$root/fuzz/corpus
seeds=$out/seeds
largest_seed=65536  # bytes; larger test inputs only slow the fuzzer down

# The fuzzer comes from Debian's afl++ package; installed here when missing
# and we may (root, with apt-get), as on a fresh machine.
if ! command -v afl-fuzz >/dev/null && [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y afl++ </dev/null
fi
for tool in afl-fuzz afl-cmin afl-clang-fast++; do
  if ! command -v $tool >/dev/null; then
    echo "fuzz: $tool not found; install the Debian package afl++" >&2
    exit 2
  fi
done

ulimit -c 0  # aborting sanitizers leave no core files behind
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1 AFL_FAST_CAL=1
export AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
# Re-runs outside the fuzzer: a full, symbolized report, and an abort on the
# first finding so that a crash is always a signal.
report_asan=abort_on_error=1:symbolize=1:detect_leaks=0:allocator_may_return_null=1
report_ubsan=halt_on_error=1:abort_on_error=1:print_stacktrace=1:symbolize=1

# The programs that begin their input with a count of what follows, and so may
# legitimately run long on a short input that announces a huge count.
counted_programs=" sortdown abssweep swapsweep splitsweep crossgrid crossbatch gapwalk "
checked_programs=" addpair gapwalk splitsweep crossbatch "

# ---- Which programs, and how each one reads ----

programs_in_tree() {
  local file name
  for file in programs/*/CMakeLists.txt; do
    name=$(sed -n 's/^[[:space:]]*suite_program(\([A-Za-z0-9_]*\).*/\1/p' "$file")
    [[ -n $name ]] && echo "$name"
  done
}

is_checked() {
  [[ $checked_programs == *" $1 "* ]] || grep -q 'LIBS.*conrt' "programs/$1/CMakeLists.txt" 2>/dev/null
}

dictionary_for() {
  case $1 in
    majdigit2 | majdigit | majcost) echo "$root/fuzz/dict/digits.dict" ;;
    *) if is_checked "$1"; then echo "$root/fuzz/dict/checked.dict"; else echo "$root/fuzz/dict/plain.dict"; fi ;;
  esac
}

# ---- Seeds from the test suite ----

collect_seeds() {
  if [[ ${FUZZ_SEED_TESTS:-1} == 0 && -d $seeds ]]; then
    echo "== seeds: kept from the previous run"
    return
  fi
  rm -rf "$seeds"
  echo "== seeds: running the test suite (release build)"
  if ! { cmake --preset release && cmake --build --preset release -j 8 -- -k 0; } >"$out/seed-build.log" 2>&1; then
    echo "   some targets did not build (fuzz/out/seed-build.log); their tests give no seeds"
  fi
  if ! SUITE_SEED_DIR=$seeds ctest --preset release --timeout 300 >"$out/seed-tests.log" 2>&1; then
    echo "   some tests failed (fuzz/out/seed-tests.log); their inputs are seeds all the same"
  fi
}

# ---- The fuzzing build ----

configure_fuzz_build() {
  if [[ -f $build/CMakeCache.txt ]] && grep -q "afl-clang-fast++" "$build/CMakeCache.txt"; then
    cmake "$build" >"$out/fuzz-configure.log" 2>&1 && return
  fi
  rm -rf "$build"
  CXX=afl-clang-fast++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DSUITE_SANITIZE=ON -DCMAKE_CXX_FLAGS=-DCONRT_LEAVE_FAULTS >"$out/fuzz-configure.log" 2>&1
}

# ---- Running one input outside the fuzzer ----

# run_input <binary> <input> <seconds> <report>: runs the binary on the input
# with a time limit, its standard error into <report>. Sets `ran` to "crash"
# (a sanitizer report or a fatal signal), "timeout" or "ended", and
# `ran_seconds` to the time taken.
run_input() {
  local start=$EPOCHREALTIME status
  # In a subshell whose own standard error is dropped: the shell's notice
  # of a child killed by a signal is not wanted.
  (ASAN_OPTIONS=$report_asan UBSAN_OPTIONS=$report_ubsan \
    timeout -k 2 "$3" "$1" <"$2" >/dev/null 2>"$4"; exit $?) 2>/dev/null
  status=$?
  ran_seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  if grep -qaE 'Sanitizer|runtime error:' "$4" 2>/dev/null; then
    ran=crash
  elif ((status == 124)); then
    ran=timeout
  else
    case $status in
      132 | 133 | 134 | 135 | 136 | 139) ran=crash ;;  # SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV
      *) ran=ended ;;
    esac
  fi
}

# The first lines of a crash report that say what and where.
report_head() {
  grep -aE -m 3 'ERROR: AddressSanitizer|runtime error:|SUMMARY:|#0 |#1 ' "$1" | sed 's/^/      /'
}

# ---- Telling long runs from hangs ----

# find_count <program> <input>: when the input begins with a decimal count
# (after the blanks the program skips), sets count, count_start, count_end
# (byte offsets of the token) and succeeds.
find_count() {
  local -a bytes
  local i=0 first=-1 blank_max blank_min
  mapfile -t bytes < <(od -An -v -tu1 -w1 -N 512 "$2" | tr -d ' ')
  if is_checked "$1"; then blank_min=0 blank_max=32; else blank_min=9 blank_max=13; fi
  while ((i < ${#bytes[@]})); do
    local b=${bytes[i]}
    if ((b == 32 || (b >= blank_min && b <= blank_max && b != 26))); then ((i++)); continue; fi
    break
  done
  count_start=$i
  [[ ${bytes[i]:-} == 43 ]] && ((i++))  # a "+" sign
  first=$i
  while ((i < ${#bytes[@]} && bytes[i] >= 48 && bytes[i] <= 57)); do ((i++)); done
  ((i > first && i - first <= 18)) || return 1
  count_end=$i
  count=$(head -c "$count_end" "$2" | tail -c +"$((first + 1))")
  count=$((10#$count))
  return 0
}

# with_count <input> <count>: the input with its leading count replaced.
with_count() {
  head -c "$count_start" "$1"
  printf '%s' "$2"
  tail -c +"$((count_end + 1))" "$1"
}

# check_hang <program> <binary> <input>: prints the verdict on an input that
# hit the fuzzer's time limit: "crash ...", "slow ...", "long ..." or "hang ...".
check_hang() {
  local program=$1 binary=$2 input=$3
  run_input "$binary" "$input" "$hang_seconds" "$input.txt"
  case $ran in
    crash) echo "crash after ${ran_seconds}s"; return ;;
    ended) echo "slow: ends in ${ran_seconds}s"; return ;;
  esac
  if [[ $counted_programs != *" $program "* ]] || ! find_count "$program" "$input"; then
    echo "hang: still running after ${hang_seconds}s"
    return
  fi
  # Smaller counts, growing eightfold until a run takes a tenth of the limit.
  local c=16 last_c=0 last_t=0 previous_t=0 scaled=$input.scaled
  while ((c < count)); do
    with_count "$input" "$c" >"$scaled"
    run_input "$binary" "$scaled" "$hang_seconds" "$scaled.txt"
    case $ran in
      crash) echo "crash with the count $c instead of $count ($scaled)"; return ;;
      timeout)
        if ((c == 16)); then
          echo "hang: still running after ${hang_seconds}s, also with the count 16"
        else
          echo "long: the count $count announces more work than the count $c, which already takes over ${hang_seconds}s"
        fi
        return
        ;;
    esac
    previous_t=$last_t last_c=$c last_t=$ran_seconds
    awk -v t="$last_t" -v l="$hang_seconds" 'BEGIN { exit !(t >= l / 10) }' && break
    ((c *= 8))
  done
  rm -f "$scaled" "$scaled.txt"
  if ((last_c == 0)); then
    echo "hang: still running after ${hang_seconds}s with the count $count"
    return
  fi
  # The run time at the full count, from the growth seen between the last two
  # counts (at least linear, at most cubic).
  local predicted
  predicted=$(awk -v t="$last_t" -v p="$previous_t" -v c="$last_c" -v n="$count" 'BEGIN {
    e = 1
    if (p >= 0.05 && t > p) { e = log(t / p) / log(8); if (e < 1) e = 1; if (e > 3) e = 3 }
    printf "%.0f", t * exp(e * log(n / c)) }')
  if ((predicted > hang_seconds)); then
    echo "long: the count $count needs about ${predicted}s (the count $last_c takes ${last_t}s)"
  else
    echo "hang: the count $last_c takes ${last_t}s, so $count should end in about ${predicted}s, yet it runs over ${hang_seconds}s"
  fi
}

# ---- Fuzzing one program ----

fuzz_one() {
  local program=$1 dir=$out/$1 binary=$build/bin/$1
  local screened=$dir/seeds afl=$dir/afl/default
  local seed_crashes=0 crashes=0 hangs=0 long=0 slow=0 unchecked=0 execs=0 seeds_kept=0 seeds_slow=0
  local -a details=()

  # Seeds: the test inputs and the example, each once, crashing ones set apart.
  mkdir -p "$screened" "$dir/seed-crashes"
  local seed
  for seed in "$seeds/$program"/* "$root/examples/$program.in"; do
    [[ -f $seed && -s $seed ]] || continue
    (($(stat -c %s "$seed") <= largest_seed)) || continue
    run_input "$binary" "$seed" "$timeout_seconds" "$dir/seed.txt"
    case $ran in
      crash)
        cp "$seed" "$dir/seed-crashes/$(basename "$seed")"
        cp "$dir/seed.txt" "$dir/seed-crashes/$(basename "$seed").txt"
        ((seed_crashes++))
        details+=("    crash on a test input: $dir/seed-crashes/$(basename "$seed")" "$(report_head "$dir/seed.txt")")
        ;;
      timeout) ((seeds_slow++)) ;;
      ended) cp "$seed" "$screened/" && ((seeds_kept++)) ;;
    esac
  done
  rm -f "$dir/seed.txt"
  ((seeds_kept > 0)) || printf '1\n' >"$screened/one"

  rm -rf "${corpus:?}/$program"
  mkdir -p "$corpus"
  if ! afl-cmin -i "$screened" -o "$corpus/$program" -m none -t "$timeout_ms" -- "$binary" >"$dir/cmin.log" 2>&1 ||
    [[ -z $(ls -A "$corpus/$program" 2>/dev/null) ]]; then
    rm -rf "${corpus:?}/$program"
    cp -r "$screened" "$corpus/$program"
  fi

  afl-fuzz -i "$corpus/$program" -o "$dir/afl" -x "$(dictionary_for "$program")" -m none -t "$timeout_ms" \
    -V "$seconds" -- "$binary" >"$dir/afl.log" 2>&1
  local afl_status=$?
  if [[ ! -f $afl/fuzzer_stats ]]; then
    echo "$program afl-fuzz-failed" >"$dir/result"
    printf '    afl-fuzz did not run (status %s): %s\n' "$afl_status" "$dir/afl.log" >"$dir/report.txt"
    return
  fi
  execs=$(awk -F' *: *' '$1 == "execs_done" { print $2 }' "$afl/fuzzer_stats")

  local input verdict
  for input in "$afl"/crashes/id:*; do
    [[ -f $input && $input != *.txt ]] || continue
    run_input "$binary" "$input" "$hang_seconds" "$input.txt"
    ((crashes++))
    if [[ $ran == crash ]]; then
      details+=("    crash: $input" "$(report_head "$input.txt")")
    else
      details+=("    crash (did not happen again outside the fuzzer: $ran): $input")
    fi
  done
  for input in "$afl"/hangs/id:*; do
    [[ -f $input && $input != *.txt ]] || continue
    if ((hangs + long + slow + unchecked >= hang_checks)); then
      ((unchecked++))
      continue
    fi
    verdict=$(check_hang "$program" "$binary" "$input")
    echo "$verdict" >>"$input.txt"
    case $verdict in
      crash*) ((crashes++)); details+=("    $verdict: $input" "$(report_head "$input.txt")") ;;
      hang*) ((hangs++)); details+=("    $verdict: $input") ;;
      long*) ((long++)); details+=("    $verdict: $input") ;;
      slow*) ((slow++)); details+=("    $verdict: $input") ;;
    esac
  done

  echo "$program ran $execs $((crashes + seed_crashes)) $hangs $long $slow $seeds_kept" >"$dir/result"
  {
    ((unchecked == 0)) || echo "    $unchecked more timed-out inputs not checked: $afl/hangs/"
    ((seeds_slow == 0)) || echo "    $seeds_slow test inputs left out as seeds: slower than ${timeout_ms}ms"
    ((${#details[@]} == 0)) || printf '%s\n' "${details[@]}" | sed '/^$/d'
  } >"$dir/report.txt"
}

# ---- Main ----

mkdir -p "$out"
if (($# > 0)); then
  programs=("$@")
else
  mapfile -t programs < <(programs_in_tree)
fi

collect_seeds
echo "== fuzzing build: $build"
if ! configure_fuzz_build; then
  echo "   configuring failed: fuzz/out/fuzz-configure.log" >&2
fi

running=0
for program in "${programs[@]}"; do
  rm -rf "${out:?}/$program"
  mkdir -p "$out/$program"
  if [[ ! -f programs/$program/$program.cpp ]]; then
    echo "$program missing" >"$out/$program/result"
    continue
  fi
  if ! cmake --build "$build" --target "$program" -j 8 >"$out/$program/build.log" 2>&1; then
    echo "$program build-failed" >"$out/$program/result"
    echo "   $program: does not build (fuzz/out/$program/build.log), skipped"
    continue
  fi
  if ((running >= jobs)); then
    wait -n
    ((running--))
  fi
  echo "   $program: fuzzing for ${seconds}s"
  fuzz_one "$program" &
  ((running++))
done
wait

status=0
{
  printf '%-11s %12s %8s %6s %10s %6s %6s\n' program executions crashes hangs "long runs" slow seeds
  for program in "${programs[@]}"; do
    read -r name what execs crashes hangs long slow kept <"$out/$program/result"
    case $what in
      ran)
        printf '%-11s %12s %8s %6s %10s %6s %6s\n' "$name" "$execs" "$crashes" "$hangs" "$long" "$slow" "$kept"
        ((crashes + hangs == 0)) || status=1
        ;;
      missing) printf '%-11s   not in the tree yet\n' "$name" ;;
      build-failed) printf '%-11s   does not build: fuzz/out/%s/build.log\n' "$name" "$name" ;;
      *) printf '%-11s   afl-fuzz did not run: fuzz/out/%s/afl.log\n' "$name" "$name" ;;
    esac
    [[ $what == ran || $what == missing || $status == 1 ]] || status=2
  done
  echo
  echo "Inputs: fuzz/out/<program>/afl/default/{crashes,hangs}/, each with its report as <input>.txt"
  for program in "${programs[@]}"; do
    if [[ -s $out/$program/report.txt ]]; then
      echo "$program:"
      sed "s|$root/||g" "$out/$program/report.txt"
    fi
  done
} >"$out/summary.txt"
cat "$out/summary.txt"
exit $status
