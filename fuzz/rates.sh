#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# What the persistent driver gains: AFL++'s executions per second on each
# program, a process per input against the driver, side by side.
#
#   fuzz/rates.sh [program ...]
#
# Both fuzzing builds as fuzz/run.sh makes them (build-fuzz-fork/ and
# build-fuzz/, ASan and UBSan). For each program, FUZZ_ROUNDS rounds: in
# each the two fuzzers start from its kept corpus (fuzz/minimized/<program>/)
# with its dictionary and run at the same time for FUZZ_SECONDS, so that
# both see the same machine; the driver's runs have their budget
# (FUZZ_RUN_MS, as in fuzz/run.sh). The machine is shared and its load
# comes and goes, so the figures are medians over the rounds: each mode's
# rate, and the ratio of the two within a round. The fuzzers' folders of
# the last round are left in fuzz/out/rates/.
#
# Settings: FUZZ_SECONDS (30), FUZZ_ROUNDS (3), FUZZ_JOBS (pairs at once:
# half the processors), FUZZ_RUN_MS (10), FUZZ_TIMEOUT_MS (1000).

set -u
cd "$(dirname "$0")/.." || exit 2
root=$PWD
seconds=${FUZZ_SECONDS:-30}
rounds=${FUZZ_ROUNDS:-3}
jobs=${FUZZ_JOBS:-$(($(nproc) > 1 ? $(nproc) / 2 : 1))}
run_ms=${FUZZ_RUN_MS:-10}
timeout_ms=${FUZZ_TIMEOUT_MS:-1000}
out=$root/fuzz/out/rates

FUZZ_BUILD_ONLY=1 FUZZ_DRIVER=0 bash fuzz/run.sh "$@" || exit 2
FUZZ_BUILD_ONLY=1 bash fuzz/run.sh "$@" || exit 2
manifest=$root/build-fuzz/programs.tsv
. "$root/fuzz/campaign.sh"
asked_programs "$@"

# fuzz_for <program> <build> <folder> <processor>: one fuzzer on the kept
# corpus, on the processor given (see fuzz/cpus.sh).
fuzz_for() {
  local seeds=$root/fuzz/minimized/$1
  [[ -n $(ls -A "$seeds" 2>/dev/null) ]] || seeds=$(dirname "$(fact "$1" example)")
  rm -rf "$3"
  mkdir -p "$3/long"
  FUZZ_RUN_MS=$run_ms FUZZ_LONG_DIR=$3/long taskset -c "$4" afl-fuzz -i "$seeds" -o "$3/afl" -x "$(fact "$1" dictionary)" -m none \
    -t "$timeout_ms" -V "$seconds" -- "$2/bin/$1" >"$3/afl.log" 2>&1
}

# stat_of <folder> <name>: one figure of the fuzzer's statistics.
stat_of() {
  awk -F' *: *' -v name="$2" '
    $1 == "execs_done" { e = $2 } $1 == "run_time" { t = $2 } $1 == name { v = $2 }
    END { if (name == "rate") printf "%d", (t > 0 ? e / t : 0); else print v }' "$1/afl/default/fuzzer_stats" 2>/dev/null
}

# measure <program> <pair>: the rounds, on the pair's two processors; each
# adds a line "<process> <driver>" to fuzz/out/rates/<program>/rates.
measure() {
  local round first=${cpus[$((2 * $2 % ${#cpus[@]}))]} second=${cpus[$(((2 * $2 + 1) % ${#cpus[@]}))]}
  mkdir -p "$out/$1"
  : >"$out/$1/rates"
  for ((round = 0; round < rounds; round++)); do
    fuzz_for "$1" "$root/build-fuzz-fork" "$out/$1/process" "$first" &
    fuzz_for "$1" "$root/build-fuzz" "$out/$1/driver" "$second" &
    wait
    echo "$(stat_of "$out/$1/process" rate) $(stat_of "$out/$1/driver" rate)" >>"$out/$1/rates"
  done
}

# median_of <program> <column>: 1 the process's rate, 2 the driver's, 3
# their ratio.
median_of() {
  awk -v column="$2" '{ if (column < 3) print $column; else if ($1 > 0) printf "%.1f\n", $2 / $1 }' "$out/$1/rates" |
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "?"; else print (NR % 2 ? v[(NR + 1) / 2] : v[NR / 2]) }'
}

running=0 started=0
for program in "${programs[@]}"; do
  if ((running >= jobs)); then
    wait -n
    ((running--))
  fi
  measure "$program" "$((started % jobs))" &
  ((running++, started++))
done
wait

echo "medians of $rounds rounds of ${seconds}s, $jobs programs at a time"
printf '%-11s %18s %10s %7s %15s %13s\n' program "process per input" driver ratio "cycles (p, d)" "driver stable"
for program in "${programs[@]}"; do
  printf '%-11s %18s %10s %7s %15s %13s\n' "$program" "$(median_of "$program" 1)" "$(median_of "$program" 2)" \
    "$(median_of "$program" 3)" \
    "$(stat_of "$out/$program/process" cycles_done), $(stat_of "$out/$program/driver" cycles_done)" \
    "$(stat_of "$out/$program/driver" stability)"
done
