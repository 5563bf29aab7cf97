#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# In-process differential fuzzing: each fast path against its reference,
# called in the fuzzer's own process (libFuzzer, ASan, UBSan).
#
#   make fuzz [FUZZ_SECONDS=30]     or     fuzz/inprocess.sh [target ...]
#
# Targets (fuzz/targets/<name>.cpp; the references are in tests/oracles/):
#   reader_stream    the plain programs' reader against `std::istream >>`
#   word_stream      the word programs' reads against the C library's "%s"
#                    and `std::istream >> std::setw(n)`
#   sortdown_scan    sortdown's scanner against the C library's "%lli"
#   swapsweep_order  swapsweep's exchange order against the literal sort
#   conrt_text       conrt's token conversion and decimal formatting
#                    against plain step-by-step references
#   symbolize_message  the symbolizer's reading of a run-time error message:
#                    its canonical form read again the same, and the output
#                    read in pieces as far as its message the same as whole
#   symbolize_elf    the symbolizer's ELF image reader against its plain
#                    reading of the section table alone
#   symbolize_pe     the symbolizer's PE image reader, within its bytes
# Each target runs FUZZ_SECONDS, as many at once as there are processors,
# from its seeds (fuzz/seeds/<name>/) and the corpus it grew before
# (fuzz/corpus/inprocess/<name>/). A difference aborts the target: its input
# is kept as fuzz/out/inprocess/<name>/crash-*, the fuzzer's log beside it.
#
# Prints one line per target (executions, per minute, findings); exits 1 when
# something was found, 2 when a target could not be built or run.
#
# Settings (environment or make variables):
#   FUZZ_SECONDS          fuzzing time per target (30)
#   FUZZ_INPROCESS_JOBS   targets run at the same time (the processor count)
# Re-running one finding:  build-fuzz-inprocess/fuzz/fuzz_<name> <input>

set -u
cd "$(dirname "$0")/.." || exit 2
root=$PWD

seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_INPROCESS_JOBS:-$(nproc)}
build=$root/build-fuzz-inprocess
out=$root/fuzz/out/inprocess
corpus=$root/fuzz/corpus/inprocess
all_targets=(reader_stream word_stream sortdown_scan swapsweep_order conrt_text symbolize_message symbolize_elf symbolize_pe)

# The longest input each target reads, and the token forms it meets.
max_len_for() {
  case $1 in
    swapsweep_order) echo 1282 ;;  # two control bytes and 160 eight-byte positions
    conrt_text) echo 255 ;;
    symbolize_message) echo 6144 ;;  # a message of 257 back-trace lines after some output, and an answer
    symbolize_elf | symbolize_pe) echo 8192 ;;
    reader_stream) echo 2048 ;;
    word_stream) echo 1024 ;;
    *) echo 4096 ;;
  esac
}
# Comparisons traced as features (value profile) steer the fuzzer toward the
# limits where sortdown's scanner and conrt's conversion are exact; the
# reader's limits come from the dictionary, and tracing would halve its speed
# as it would the order's.
value_profile_for() {
  case $1 in
    reader_stream | word_stream | swapsweep_order | symbolize_message) echo 0 ;;
    *) echo 1 ;;
  esac
}
dictionary_for() {
  case $1 in
    conrt_text) echo "$root/fuzz/dict/checked.dict" ;;
    symbolize_message) echo "$root/fuzz/dict/message.dict" ;;
    symbolize_elf | symbolize_pe) echo "" ;;
    swapsweep_order) echo "" ;;
    word_stream) echo "$root/fuzz/dict/digits.dict" ;;
    *) echo "$root/fuzz/dict/plain.dict" ;;
  esac
}

# A clang whose libFuzzer links: clang++, else clang++-14; installed from
# Debian's clang-14 and libclang-rt-14-dev when missing and we may.
fuzzer_links() {
  local probe
  probe=$(mktemp -d) || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
  "$1" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  local status=$?
  rm -rf "$probe"
  return $status
}
find_clang() {
  local candidate
  for candidate in clang++ clang++-14; do
    if command -v "$candidate" >/dev/null && fuzzer_links "$candidate"; then
      command -v "$candidate"
      return 0
    fi
  done
  return 1
}
if ! cxx=$(find_clang); then
  if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y clang-14 libclang-rt-14-dev </dev/null
  fi
  if ! cxx=$(find_clang); then
    echo "fuzz: no clang++ with libFuzzer; install the Debian packages clang-14 and libclang-rt-14-dev" >&2
    exit 2
  fi
fi

mkdir -p "$out"
if (($# > 0)); then targets=("$@"); else targets=("${all_targets[@]}"); fi

echo "== in-process fuzzing build: $build ($cxx)"
# Configured every time (cheap once configured): a build directory left by an
# older configuration is brought to this one.
if ! CXX=$cxx cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DSUITE_LIBFUZZER=ON >"$out/build.log" 2>&1 ||
  ! cmake --build "$build" --target fuzz-targets >>"$out/build.log" 2>&1; then
  echo "   the targets do not build: fuzz/out/inprocess/build.log" >&2
  exit 2
fi

# fuzz_one <target>: runs it for the time given; writes <dir>/result.
fuzz_one() {
  local name=$1 dir=$out/$1 binary=$build/fuzz/fuzz_$1 dict
  rm -rf "${dir:?}"
  mkdir -p "$dir" "$corpus/$name"
  dict=$(dictionary_for "$name")
  "$binary" "$corpus/$name" "$root/fuzz/seeds/$name" -max_total_time="$seconds" -max_len="$(max_len_for "$name")" \
    -timeout=10 -use_value_profile="$(value_profile_for "$name")" -print_final_stats=1 -artifact_prefix="$dir/" ${dict:+-dict="$dict"} \
    >"$dir/fuzz.log" 2>&1
  local status=$? execs rate findings
  execs=$(awk '/^stat::number_of_executed_units/ { print $NF }' "$dir/fuzz.log")
  rate=$(awk '/^stat::average_exec_per_sec/ { print $NF }' "$dir/fuzz.log")
  findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  if [[ -z $execs ]]; then
    echo "$name failed $status" >"$dir/result"
  else
    echo "$name ran $execs $findings $((${rate:-0} * 60))" >"$dir/result"
  fi
}

running=0
for name in "${targets[@]}"; do
  if [[ ! -x $build/fuzz/fuzz_$name ]]; then
    mkdir -p "$out/$name"
    echo "$name missing" >"$out/$name/result"
    continue
  fi
  if ((running >= jobs)); then
    wait -n
    ((running--))
  fi
  echo "   $name: fuzzing for ${seconds}s"
  fuzz_one "$name" &
  ((running++))
done
wait

status=0
{
  printf '%-16s %12s %14s %9s\n' target executions "per minute" findings
  for name in "${targets[@]}"; do
    read -r _ what execs findings per_minute <"$out/$name/result"
    case $what in
      ran)
        printf '%-16s %12s %14s %9s\n' "$name" "$execs" "$per_minute" "$findings"
        ((findings == 0)) || status=1
        ;;
      missing) printf '%-16s   no such target\n' "$name"; ((status == 1)) || status=2 ;;
      *) printf '%-16s   the fuzzer did not run (status %s): fuzz/out/inprocess/%s/fuzz.log\n' "$name" "$execs" "$name"; ((status == 1)) || status=2 ;;
    esac
  done
  for name in "${targets[@]}"; do
    for finding in "$out/$name"/crash-* "$out/$name"/timeout-* "$out/$name"/oom-* "$out/$name"/leak-*; do
      [[ -f $finding ]] || continue
      echo "$name: ${finding#"$root"/}"
      # The target's own report (what differs, on what) or the sanitizer's.
      grep -aE -m 1 -A 3 '^fuzz: |ERROR: .*Sanitizer|runtime error:' "$out/$name/fuzz.log" | cut -c 1-300 | sed 's/^/    /'
    done
  done
} >"$out/summary.txt"
cat "$out/summary.txt"
exit $status
