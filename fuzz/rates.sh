#!/usr/bin/env bash
# What the persistent driver gains: AFL++'s executions per second on each
# program, a process per input against the driver, side by side.
#
#   fuzz/rates.sh [program ...]
#
# Both fuzzing builds as fuzz/run.sh makes them (build-fuzz-fork/ and
# build-fuzz/, ASan and UBSan). For each program the two fuzzers start from
# its kept corpus (fuzz/minimized/<program>/) with its dictionary and run at
# the same time for FUZZ_SECONDS, so that both see the same machine; the
# driver's runs have their budget (FUZZ_RUN_MS, as in fuzz/run.sh). Prints
# per program both rates, their ratio and the queue cycles each completed;
# the fuzzers' folders are left in fuzz/out/rates/.
#
# Settings: FUZZ_SECONDS (60), FUZZ_JOBS (pairs at once: half the
# processors), FUZZ_RUN_MS (2), FUZZ_TIMEOUT_MS (1000).

set -u
cd "$(dirname "$0")/.." || exit 2
root=$PWD
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(($(nproc) > 1 ? $(nproc) / 2 : 1))}
run_ms=${FUZZ_RUN_MS:-2}
timeout_ms=${FUZZ_TIMEOUT_MS:-1000}
out=$root/fuzz/out/rates

FUZZ_BUILD_ONLY=1 FUZZ_DRIVER=0 bash fuzz/run.sh "$@" || exit 2
FUZZ_BUILD_ONLY=1 bash fuzz/run.sh "$@" || exit 2
manifest=$root/build-fuzz/programs.tsv
. "$root/tools/manifest.sh"
if (($# > 0)); then
  programs=("$@")
else
  mapfile -t programs < <(manifest_programs)
fi

export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1 AFL_FAST_CAL=1
export AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1

# fuzz_for <program> <build> <folder>: one fuzzer on the kept corpus.
fuzz_for() {
  local seeds=$root/fuzz/minimized/$1
  [[ -n $(ls -A "$seeds" 2>/dev/null) ]] || seeds=$(dirname "$(fact "$1" example)")
  rm -rf "$3"
  mkdir -p "$3/long"
  FUZZ_RUN_MS=$run_ms FUZZ_LONG_DIR=$3/long afl-fuzz -i "$seeds" -o "$3/afl" -x "$(fact "$1" dictionary)" -m none \
    -t "$timeout_ms" -V "$seconds" -- "$2/bin/$1" >"$3/afl.log" 2>&1
}

# stat_of <folder> <name>: one figure of the fuzzer's statistics.
stat_of() {
  awk -F' *: *' -v name="$2" '
    $1 == "execs_done" { e = $2 } $1 == "run_time" { t = $2 } $1 == name { v = $2 }
    END { if (name == "rate") printf "%d", (t > 0 ? e / t : 0); else print v }' "$1/afl/default/fuzzer_stats" 2>/dev/null
}

measure() {
  fuzz_for "$1" "$root/build-fuzz-fork" "$out/$1/process" &
  fuzz_for "$1" "$root/build-fuzz" "$out/$1/driver" &
  wait
}

running=0
for program in "${programs[@]}"; do
  if ((running >= jobs)); then
    wait -n
    ((running--))
  fi
  measure "$program" &
  ((running++))
done
wait

printf '%-11s %16s %10s %7s %15s %13s\n' program "process per input" driver ratio "cycles (p, d)" "driver stable"
for program in "${programs[@]}"; do
  before=$(stat_of "$out/$program/process" rate)
  after=$(stat_of "$out/$program/driver" rate)
  printf '%-11s %16s %10s %7s %15s %13s\n' "$program" "${before:-?}" "${after:-?}" \
    "$(awk -v a="${after:-0}" -v b="${before:-0}" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "?" }')" \
    "$(stat_of "$out/$program/process" cycles_done), $(stat_of "$out/$program/driver" cycles_done)" \
    "$(stat_of "$out/$program/driver" stability)"
done
