# SPDX-License-Identifier: 0BSD
# What the campaign scripts (run.sh, rates.sh, edges.sh) share: AFL++ run
# without its screen and without its own choice of processor, the build's
# manifest (tools/manifest.sh; set `manifest` first), the processors this
# shell may use (fuzz/cpus.sh), and the programs asked for. Sourced, with
# `root` set to the tree.
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1 AFL_FAST_CAL=1
export AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
. "$root/tools/manifest.sh"
. "$root/fuzz/cpus.sh"
allowed_cpus

# asked_programs <program>...: the programs named, or every program of the
# manifest when none is, in the array `programs`.
asked_programs() {
  if (($# > 0)); then
    programs=("$@")
  else
    mapfile -t programs < <(manifest_programs)
  fi
}
