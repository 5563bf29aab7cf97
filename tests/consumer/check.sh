#!/usr/bin/env bash
# SPDX-License-Identifier: 0BSD
# Builds tests/consumer/countdown.cpp against an installed conrt, once through
# its CMake package (find_package) and once through pkg-config, with each
# compiler given (default: g++, and clang++ when it is there), and checks each
# build's runs: the normal end, the run-time error message byte for byte but
# for its addresses, the exit status, and that addr2line names the failing
# check's own line and the line of the call in the back-trace.
#
#   tests/consumer/check.sh <install prefix> [compiler ...]
set -euo pipefail

prefix=$(cd "$1" && pwd)
shift
compilers=("$@")
if ((${#compilers[@]} == 0)); then
  compilers=(g++)
  command -v clang++ >/dev/null && compilers+=(clang++)
fi
here=$(cd "$(dirname "$0")" && pwd)
source=$here/countdown.cpp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pc_file=$(find "$prefix" -name conrt.pc | head -n 1)
[[ -n $pc_file ]] || { echo "consumer: no conrt.pc under $prefix"; exit 1; }
export PKG_CONFIG_PATH=$(dirname "$pc_file")

failures=0
fail() {
  echo "consumer: $*"
  failures=$((failures + 1))
}

line_of() { grep -n -F "$1" "$source" | head -n 1 | cut -d: -f1; }
check_line=$(line_of 'range_check(value')
call_line=$(line_of 'SETCOUNT(value);')

# addr2line's "<file>:<line>" for a hexadecimal address of `program`.
place_of() { addr2line -e "$1" "0x$2" | sed 's|.*/||; s| .*||'; }

check_program() {
  local program=$1 label=$2 out status
  status=0
  printf '3\n' | "$program" >"$work/out" || status=$?
  printf '3\r\n2\r\n1\r\n0\r\n' | cmp -s - "$work/out" && [[ $status == 0 ]] ||
    fail "$label: the normal run gave [$(od -An -c "$work/out" | tr -s ' ')], status $status"

  status=0
  printf '101\n' | "$program" >"$work/out" || status=$?
  [[ $status == 201 ]] || fail "$label: a stop with error 201 gave status $status"
  # The head, the place again, two back-trace lines (into main, main's own
  # return) and an empty line, each ended by CR LF.
  local hex='([0-9A-F]{8})' end=$'\r\n' message
  local form="^Runtime error 201 at [$]$hex$end  [$]$hex$end  [$]$hex$end  [$]$hex$end$end\$"
  message=$(cat "$work/out"; echo x)
  message=${message%x}
  if [[ ! $message =~ $form || ${BASH_REMATCH[1]} != "${BASH_REMATCH[2]}" ]]; then
    fail "$label: the message is not of its form: $(od -An -c "$work/out" | tr -s ' ')"
    return
  fi
  local place=${BASH_REMATCH[1]} into_main=${BASH_REMATCH[3]}
  local resolved
  resolved=$(place_of "$program" "$place")
  [[ $resolved == "countdown.cpp:$check_line" ]] || fail "$label: the error place is $resolved, not countdown.cpp:$check_line"
  resolved=$(place_of "$program" "$(printf '%X' $((0x$into_main - 1)))")
  [[ $resolved == "countdown.cpp:$call_line" ]] || fail "$label: the back-trace names $resolved, not countdown.cpp:$call_line"
  echo "consumer: $label: ok (error place countdown.cpp:$check_line, back-trace countdown.cpp:$call_line)"
}

for cxx in "${compilers[@]}"; do
  cmake -S "$here" -B "$work/cmake-$cxx" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/configure-$cxx.log" || { cat "$work/configure-$cxx.log"; fail "$cxx: find_package(conrt) failed"; continue; }
  cmake --build "$work/cmake-$cxx" >"$work/build-$cxx.log" || { cat "$work/build-$cxx.log"; fail "$cxx: build failed"; continue; }
  check_program "$work/cmake-$cxx/countdown" "$cxx, find_package"

  # shellcheck disable=SC2046 # the flags are words
  "$cxx" -O2 -g $(pkg-config --cflags conrt) "$source" $(pkg-config --libs conrt) -o "$work/countdown-pc-$cxx" ||
    { fail "$cxx: build through pkg-config failed"; continue; }
  check_program "$work/countdown-pc-$cxx" "$cxx, pkg-config"
done

((failures == 0)) || { echo "consumer: $failures failures"; exit 1; }
