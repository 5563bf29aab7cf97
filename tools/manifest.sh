# SPDX-License-Identifier: 0BSD
# The build's description of its programs, <build>/programs.tsv: one line per
# program under a header line naming the columns (cmake/programs.cmake).
# Sourced by the scripts that work on every program; set `manifest` to the
# file's path first.

# manifest_rows <column>...: per program, the named columns, tab separated.
manifest_rows() {
  awk -F'\t' -v columns="$*" '
    NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; n = split(columns, want, " "); next }
    { line = ""; for (i = 1; i <= n; i++) line = line (i > 1 ? "\t" : "") (c[want[i]] ? $c[want[i]] : "-"); print line }
  ' "$manifest"
}

# manifest_programs: every program's name, in the build's order.
manifest_programs() {
  manifest_rows name
}

# fact <program> <column>: the program's value in that column; fails when the
# manifest does not list the program.
fact() {
  awk -F'\t' -v name="$1" -v column="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == column) c = i; next }
    $1 == name && c { print $c; found = 1 }
    END { exit !found }' "$manifest"
}

# The target's emulator prefix, from <build>/target.tsv (cmake/target.cmake),
# in the array `emulator`: empty when the programs run natively. Give the
# build folder.
read_emulator() {
  emulator=()
  [ -f "$1/target.tsv" ] || return 0
  local fact value
  while IFS=$'\t' read -r fact value; do
    [ "$fact" = emulator ] && emulator+=("$value")
  done < "$1/target.tsv"
}

# target_fact <build> <fact>: one fact of <build>/target.tsv ("" if none).
target_fact() {
  [ -f "$1/target.tsv" ] && awk -F'\t' -v fact="$2" '$1 == fact { print $2; exit }' "$1/target.tsv"
}
