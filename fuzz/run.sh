#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Coverage-guided fuzzing of every program on its standard input.
#
#   make fuzz [FUZZ_SECONDS=30]        or        fuzz/run.sh [program ...]
#
# 1. Runs the test suite once (release build) with SUITE_SEED_DIR set, so that
#    every input a test feeds a program is kept as a seed; examples/<program>.in
#    is a seed too.
# 2. Builds each program the build's manifest lists (<build>/programs.tsv,
#    written from the suite_program() calls) on its own with afl-clang-fast++,
#    AddressSanitizer and UndefinedBehaviorSanitizer (no recovery) into
#    build-fuzz/, with CONRT_LEAVE_FAULTS so that processor faults reach the
#    sanitizers and the fuzzer, and as its own persistent fuzzing driver
#    (SUITE_FUZZ_DRIVER, fuzz/driver/persistent.cpp): the program's sources as
#    they stand, its main run many times in one process on inputs in memory,
#    its static storage put back before each run. A program that does not
#    build is reported and skipped.
# 3. Shrinks the seeds (the test inputs, and the program's kept corpus
#    fuzz/minimized/<program>/) with afl-cmin and runs afl-fuzz on the
#    program for FUZZ_SECONDS, with the dictionary of the token forms that
#    program reads (its manifest's dictionary), at most FUZZ_JOBS programs at
#    a time. First, the driver runs up to 32 of the shrunk seeds twice over
#    in one process: each must reach the same code both times. Each run of
#    the program has FUZZ_RUN_MS of processor time: the
#    driver cuts short a run that goes past it (a short input whose counts
#    keep the program busy long after it ends), keeps none of its coverage
#    and sets its input aside, so that the fuzzer's time goes to the inputs
#    that run quickly. The queue it ends with, with the kept corpus, is
#    shrunk again into fuzz/minimized/<program>/ (inputs of at most 16 KiB,
#    named by their contents), the corpus the next run starts from.
# 4. Reproduces every crash for its sanitizer report, and re-runs every input
#    that hit the per-execution time limit against the program's time budget
#    (its manifest's fuzz_budget: the longest any input may legitimately take,
#    e.g. crossgrid printing -1 for two thousand million test cases announced
#    by a short input): one that ends is slow, not hung; one that still runs
#    after its budget is a real hang. With FUZZ_HANG_SECONDS below a budget,
#    a re-run waits only that long, and an input still running then is
#    reported as a long run, within its budget. The inputs that were cut
#    short are run again whole in the same way, each a crash, a hang, a long
#    run or slow.
#
# Prints one line per program (executions, executions per second, queue
# cycles completed, crashes, hangs, long runs, inputs cut short, seeds that
# reached other code when the driver ran them again) and where the inputs
# are; exits 1 when a crash or a real hang was found, 2 when nothing was
# found but a program could not be built or fuzzed, or its driver's runs
# were not each the program's run on its input alone.
#
# Settings (environment or make variables):
#   FUZZ_SECONDS       fuzzing time per program (30)
#   FUZZ_JOBS          programs fuzzed at the same time (the processor count)
#   FUZZ_TIMEOUT_MS    time limit of one execution while fuzzing (1000)
#   FUZZ_HANG_SECONDS  longest wait for each re-run of an input (default: the
#                      program's own budget, 10 s unless it says otherwise)
#   FUZZ_HANG_CHECKS   timed-out inputs re-run per program (32), and as many
#                      of the inputs cut short; the others are listed as not
#                      checked
#   FUZZ_RUN_MS        processor time of one run in the driver (10); 0 lets
#                      every run go on to its end, as FUZZ_DRIVER=0 does
#   FUZZ_CYCLE_SECONDS with a number: a program whose fuzzer has not yet been
#                      through its whole queue once after FUZZ_SECONDS goes on
#                      until it has, for at most this many seconds in all
#   FUZZ_SEED_TESTS=0  keep the seeds of the previous run instead of running
#                      the test suite again
#   FUZZ_DRIVER=0      fuzz the programs as they are built for use, one
#                      process per execution (the fork server), in
#                      build-fuzz-fork/; the driver's runs skip what the
#                      process does at its end (conrt writing out its output)
#                      for all but the last run of each process
# Results: fuzz/out/<program>/ (afl/default/crashes, afl/default/hangs, long/
# (the inputs cut short), each input with its report as <input>.txt,
# report.txt), fuzz/out/summary.txt;
# the shrunk seeds in fuzz/corpus/<program>/; the kept corpus in
# fuzz/minimized/<program>/ (committed).

set -u
cd "$(dirname "$0")/.." || exit 2
root=$PWD

seconds=${FUZZ_SECONDS:-30}
cycle_seconds=${FUZZ_CYCLE_SECONDS:-0}
jobs=${FUZZ_JOBS:-$(nproc)}
timeout_ms=${FUZZ_TIMEOUT_MS:-1000}
hang_cap=${FUZZ_HANG_SECONDS:-0}  # 0: each program's own budget
hang_checks=${FUZZ_HANG_CHECKS:-32}
timeout_seconds=$(awk -v ms="$timeout_ms" 'BEGIN { printf "%.3f", ms / 1000 }')
driver=${FUZZ_DRIVER:-1}
run_ms=${FUZZ_RUN_MS:-10}  # ms; fuzz/edges.sh measured 1 ms against 10, 100 and none
[[ $driver != 0 ]] || run_ms=0
if [[ $driver == 0 ]]; then build=$root/build-fuzz-fork; else build=$root/build-fuzz; fi
out=$root/fuzz/out
corpus=$root/fuzz/corpus
kept=$root/fuzz/minimized
largest_kept=16384  # bytes; the kept corpus stays small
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

# afl-cmin refuses to work in a folder below /tmp or /var/tmp, where another
# user could lay a link in the way of the files it writes. A tree there
# whose folders, up to that shared one, are ours and writable by no one else
# is as safe as any other: afl-cmin is told so. Any other tree under them
# goes without shrinking, and the summary says so.
private_tree() {
  local dir=$1
  while [[ $dir != / && ! $dir =~ ^(/var)?/tmp$ ]]; do
    [[ -O $dir && -z $(find "$dir" -maxdepth 0 -perm /022) ]] || return 1
    dir=$(dirname "$dir")
  done
}
cmin_refused=""
if [[ $root =~ ^(/var)?/tmp ]]; then
  if private_tree "$root"; then
    export AFL_ALLOW_TMP=1
  else
    cmin_refused="afl-cmin refuses $root (below /tmp, with folders others may write to): seeds and queues not shrunk"
    echo "fuzz: $cmin_refused" >&2
  fi
fi

ulimit -c 0  # aborting sanitizers leave no core files behind
# Re-runs outside the fuzzer: a full, symbolized report, and an abort on the
# first finding so that a crash is always a signal.
report_asan=abort_on_error=1:symbolize=1:detect_leaks=0:allocator_may_return_null=1
report_ubsan=halt_on_error=1:abort_on_error=1:print_stacktrace=1:symbolize=1

# ---- Which programs, and how each one reads: the fuzzing build's manifest ----

manifest=$build/programs.tsv

. "$root/fuzz/campaign.sh"

# ---- Seeds from the test suite ----

collect_seeds() {
  if [[ ${FUZZ_SEED_TESTS:-1} == 0 && -d $seeds ]]; then
    echo "== seeds: kept from the previous run"
    return
  fi
  rm -rf "$seeds"
  echo "== seeds: running the test suite (release build)"
  if ! { cmake --preset release && cmake --build --preset release -j 8 -- -k 0; } >"$out/seed-build.log" 2>&1; then
    echo "   the release build failed (fuzz/out/seed-build.log); no test runs on a partial build, so no seeds"
  fi
  if ! SUITE_SEED_DIR=$seeds ctest --preset release --timeout 300 >"$out/seed-tests.log" 2>&1; then
    echo "   some tests failed (fuzz/out/seed-tests.log); their inputs are seeds all the same"
  fi
}

# ---- The fuzzing build ----

configure_fuzz_build() {
  local as_driver=OFF
  [[ $driver == 0 ]] || as_driver=ON
  if [[ -f $build/CMakeCache.txt ]] && grep -q "afl-clang-fast++" "$build/CMakeCache.txt" &&
    grep -q "SUITE_FUZZ_DRIVER:BOOL=$as_driver" "$build/CMakeCache.txt"; then
    cmake "$build" >"$out/fuzz-configure.log" 2>&1 && return
  fi
  rm -rf "$build"
  CXX=afl-clang-fast++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DSUITE_SANITIZE=ON -DSUITE_FUZZ_DRIVER=$as_driver -DCMAKE_CXX_FLAGS=-DCONRT_LEAVE_FAULTS \
    >"$out/fuzz-configure.log" 2>&1
}

# keep_corpus <program> <queue>: shrinks the queue and the kept corpus into
# the kept corpus, each input named by its contents.
keep_corpus() {
  local program=$1 queue=$2 binary pool shrunk input
  binary=$(fact "$program" path)
  pool=$out/$program/keep-pool
  shrunk=$out/$program/keep-shrunk
  rm -rf "$pool" "$shrunk"
  mkdir -p "$pool"
  for input in "$queue"/id:* "$kept/$program"/*; do
    [[ -f $input ]] || continue
    (($(stat -c %s "$input") <= largest_kept)) || continue
    cp "$input" "$pool/$(sha1sum <"$input" | cut -c 1-16)"
  done
  [[ -n $(ls -A "$pool") ]] || return 0
  if FUZZ_RUN_MS=$run_ms afl-cmin -i "$pool" -o "$shrunk" -m none -t "$timeout_ms" -- "$binary" >"$out/$program/keep.log" 2>&1 &&
    [[ -n $(ls -A "$shrunk" 2>/dev/null) ]]; then
    rm -rf "${kept:?}/$program"
    mkdir -p "$kept"
    mv "$shrunk" "$kept/$program"
  else
    details+=("    the queue was not kept: afl-cmin failed ($out/$program/keep.log)")
  fi
  rm -rf "$pool" "$shrunk"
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

# check_hang <program> <binary> <input>: prints the verdict on an input that
# hit the fuzzer's time limit: "crash ...", "slow ...", "long ..." or "hang ...".
# rerun_limit <program>: how long a re-run of one of its inputs may take.
rerun_limit() {
  local budget
  budget=$(fact "$1" fuzz_budget)
  echo $((hang_cap > 0 && hang_cap < budget ? hang_cap : budget))
}

check_hang() {
  local program=$1 binary=$2 input=$3 budget limit
  budget=$(fact "$program" fuzz_budget)
  limit=$(rerun_limit "$program")
  run_input "$binary" "$input" "$limit" "$input.txt"
  case $ran in
    crash) echo "crash after ${ran_seconds}s" ;;
    ended) echo "slow: ends in ${ran_seconds}s, within its budget of ${budget}s" ;;
    *)
      if ((limit < budget)); then
        echo "long: still running after ${limit}s, within its budget of ${budget}s (FUZZ_HANG_SECONDS=$budget waits it out)"
      else
        echo "hang: still running after its budget of ${budget}s"
      fi
      ;;
  esac
}

# ---- The driver's runs, each the program's run on its input alone ----

# check_driver <program>: runs up to 32 of the program's shrunk seeds twice
# over in one driver process (afl-showmap, with the budget), all of them and
# then all again, and prints how many reached other code the second time. A
# run that leaves something behind for the next (storage not put back, a
# heap block not freed, a verdict forgotten) shows there, and the fuzzer
# would take that code as unsteady.
check_driver() {
  local program=$1 dir=$out/$1/driver-check binary seed map count=0 differing=0
  binary=$(fact "$program" path)
  rm -rf "$dir"
  mkdir -p "$dir/in" "$dir/long"
  for seed in "$corpus/$program"/*; do
    [[ -f $seed ]] || continue
    cp "$seed" "$dir/in/a-$count"
    cp "$seed" "$dir/in/b-$count"
    ((++count < 32)) || break
  done
  FUZZ_RUN_MS=$run_ms FUZZ_LONG_DIR=$dir/long AFL_QUIET=1 afl-showmap -i "$dir/in" -o "$dir/maps" -m none \
    -t "$timeout_ms" -- "$binary" >"$dir/log" 2>&1
  for map in "$dir/maps"/a-*; do
    cmp -s "$map" "$dir/maps/b-${map##*/a-}" || ((differing++))
  done
  echo "$differing"
}

# ---- Fuzzing one program ----

# triage <input> <how it came> <slow count>: runs an input that ran long
# again (check_hang) and counts it by its verdict, in fuzz_one's counters.
# A slow one is listed only among the fuzzer's timeouts: of an input cut
# short, slow is what is expected.
triage() {
  local verdict
  verdict=$(check_hang "$program" "$binary" "$1")
  echo "$verdict" >>"$1.txt"
  case $verdict in
    crash*) ((crashes++)); details+=("    $2$verdict: $1" "$(report_head "$1.txt")") ;;
    hang*) ((hangs++)); details+=("    $2$verdict: $1") ;;
    long*) ((long++)); details+=("    $2$verdict: $1") ;;
    slow*) ((++$3)); [[ -n $2 ]] || details+=("    $verdict: $1") ;;
  esac
}

fuzz_one() {
  local program=$1 dir=$out/$1 binary
  binary=$(fact "$program" path)
  local screened=$dir/seeds afl=$dir/afl/default
  local seed_crashes=0 crashes=0 hangs=0 long=0 slow=0 unchecked=0 execs=0 seeds_kept=0 seeds_slow=0
  local cut=0 cut_slow=0 cut_unchecked=0
  local -a details=()

  # Seeds: the test inputs and the example, each once, crashing ones set apart.
  mkdir -p "$screened" "$dir/seed-crashes"
  local seed
  for seed in "$seeds/$program"/* "$kept/$program"/* "$(fact "$program" example)"; do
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
  if ! FUZZ_RUN_MS=$run_ms afl-cmin -i "$screened" -o "$corpus/$program" -m none -t "$timeout_ms" -- "$binary" >"$dir/cmin.log" 2>&1 ||
    [[ -z $(ls -A "$corpus/$program" 2>/dev/null) ]]; then
    rm -rf "${corpus:?}/$program"
    cp -r "$screened" "$corpus/$program"
    details+=("    the seeds were not shrunk: afl-cmin failed ($dir/cmin.log)")
  fi

  local unsteady=0
  if [[ $driver != 0 ]]; then
    unsteady=$(check_driver "$program")
    ((unsteady == 0)) ||
      details+=("    $unsteady seeds reached other code when run again in the same driver process: $dir/driver-check/")
  fi

  local longest=$((cycle_seconds > seconds ? cycle_seconds : seconds))
  mkdir -p "$dir/long"
  FUZZ_RUN_MS=$run_ms FUZZ_LONG_DIR=$dir/long afl-fuzz -i "$corpus/$program" -o "$dir/afl" -x "$(fact "$program" dictionary)" -m none -t "$timeout_ms" \
    -V "$longest" -- "$binary" >"$dir/afl.log" 2>&1 &
  local fuzzer=$! started=$SECONDS
  # Past FUZZ_SECONDS, the fuzzer stops (SIGINT: it saves its state and
  # ends) once it has been through its queue, or at its own time limit.
  while kill -0 "$fuzzer" 2>/dev/null; do
    sleep 2
    ((SECONDS - started >= seconds)) || continue
    local through
    through=$(awk -F' *: *' '$1 == "cycles_done" { print $2 }' "$afl/fuzzer_stats" 2>/dev/null)
    if ((longest == seconds || ${through:-0} >= 1)); then
      kill -INT "$fuzzer" 2>/dev/null
      break
    fi
  done
  wait "$fuzzer"
  local afl_status=$?
  if [[ ! -f $afl/fuzzer_stats ]]; then
    echo "$program afl-fuzz-failed" >"$dir/result"
    printf '    afl-fuzz did not run (status %s): %s\n' "$afl_status" "$dir/afl.log" >"$dir/report.txt"
    return
  fi
  execs=$(awk -F' *: *' '$1 == "execs_done" { print $2 }' "$afl/fuzzer_stats")
  local rate cycles
  rate=$(awk -F' *: *' '$1 == "execs_done" { e = $2 } $1 == "run_time" { t = $2 } END { printf "%d", (t > 0 ? e / t : 0) }' \
    "$afl/fuzzer_stats")
  cycles=$(awk -F' *: *' '$1 == "cycles_done" { print $2 }' "$afl/fuzzer_stats")
  keep_corpus "$program" "$afl/queue"

  local input verdict
  for input in "$afl"/crashes/id:*; do
    [[ -f $input && $input != *.txt ]] || continue
    run_input "$binary" "$input" "$(rerun_limit "$program")" "$input.txt"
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
    triage "$input" "" slow
  done
  for input in "$dir"/long/long-*; do
    [[ -f $input && $input != *.txt ]] || continue
    ((cut++))
    if ((cut > hang_checks)); then
      ((cut_unchecked++))
      continue
    fi
    triage "$input" "cut short, then " cut_slow
  done

  echo "$program ran $execs $rate $cycles $((crashes + seed_crashes)) $hangs $long $slow $cut $unsteady $seeds_kept" \
    >"$dir/result"
  {
    ((unchecked == 0)) || echo "    $unchecked more timed-out inputs not checked: $afl/hangs/"
    ((cut == 0)) || echo "    $cut inputs cut short after ${run_ms}ms: $((cut - cut_unchecked)) run again whole, $cut_slow of them slow; $dir/long/"
    ((seeds_slow == 0)) || echo "    $seeds_slow test inputs left out as seeds: slower than ${timeout_ms}ms"
    ((${#details[@]} == 0)) || printf '%s\n' "${details[@]}" | sed '/^$/d'
  } >"$dir/report.txt"
}

# ---- Main ----

mkdir -p "$out"
echo "== fuzzing build: $build"
if ! configure_fuzz_build || [[ ! -f $manifest ]]; then
  echo "   configuring failed: fuzz/out/fuzz-configure.log" >&2
  exit 2
fi
asked_programs "$@"
if [[ ${FUZZ_BUILD_ONLY:-0} == 1 ]]; then
  cmake --build "$build" --target "${programs[@]}" >"$out/fuzz-build.log" 2>&1 && exit 0
  echo "   building failed: fuzz/out/fuzz-build.log" >&2
  exit 2
fi
collect_seeds

running=0 started=0
for program in "${programs[@]}"; do
  rm -rf "${out:?}/$program"
  mkdir -p "$out/$program"
  if ! fact "$program" name >/dev/null; then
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
  # On a processor of its own while there are enough (see fuzz/cpus.sh).
  (
    taskset -cp "${cpus[started % ${#cpus[@]}]}" "$BASHPID" >/dev/null
    fuzz_one "$program"
  ) &
  ((running++, started++))
done
wait

status=0
{
  printf '%-11s %12s %9s %7s %8s %6s %10s %6s %6s %9s %6s\n' program executions "per sec" cycles crashes hangs \
    "long runs" slow cut unsteady seeds
  for program in "${programs[@]}"; do
    read -r name what execs rate cycles crashes hangs long slow cut unsteady seeds_kept <"$out/$program/result"
    case $what in
      ran)
        printf '%-11s %12s %9s %7s %8s %6s %10s %6s %6s %9s %6s\n' "$name" "$execs" "$rate" "$cycles" "$crashes" "$hangs" \
          "$long" "$slow" "$cut" "$unsteady" "$seeds_kept"
        ((crashes + hangs == 0)) || status=1
        ((unsteady == 0 || status == 1)) || status=2
        ;;
      missing) printf '%-11s   not a program of the build (%s)\n' "$name" "${manifest#"$root"/}" ;;
      build-failed) printf '%-11s   does not build: fuzz/out/%s/build.log\n' "$name" "$name" ;;
      *) printf '%-11s   afl-fuzz did not run: fuzz/out/%s/afl.log\n' "$name" "$name" ;;
    esac
    [[ $what == ran || $what == missing || $status == 1 ]] || status=2
  done
  echo
  [[ -z $cmin_refused ]] || echo "$cmin_refused"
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
