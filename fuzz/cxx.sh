#!/usr/bin/env bash
# C++ compiler of the fuzzing build: afl-clang-fast++, minus the GCC-only
# code-generation options some targets ask for, which clang refuses.
args=()
for arg in "$@"; do
  case $arg in
    -fno-crossjumping | -fno-tree-tail-merge) ;;
    *) args+=("$arg") ;;
  esac
done
exec afl-clang-fast++ "${args[@]}"
