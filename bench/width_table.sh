#!/usr/bin/env bash
# gridcycles on the square grid of each width, on every core: one residue (modulo
# 2^31 − 1, the unit of an exact count past 20 wide) and, up to 20 wide, the exact
# count of limbs, each once, its wall time and peak resident memory (MiB) by GNU time.
# Writes the table that bench/plots.gp draws (bench/data/widths.tsv).
# Usage: bench/width_table.sh [path/to/gridcycles [WIDTHS...]]   (14 … 22)
set -euo pipefail
gridcycles=$(realpath "${1:-build/release/gridcycles/gridcycles}")
shift || true
widths=("$@")
[ ${#widths[@]} -gt 0 ] || widths=(14 15 16 17 18 19 20 21 22)
measure() {  # prints "seconds MiB"
    /usr/bin/time -f "%e %M" "$gridcycles" "$@" 2>&1 >/dev/null | tail -1 |
        awk '{ printf "%s %.0f", $1, $2 / 1024 }'
}
echo "# width  residue_seconds  residue_MiB  exact_seconds  exact_MiB  (on $(nproc) cores, $(date -u +%F))"
for width in "${widths[@]}"; do
    residue=$(measure --modulo 2147483647 "$width" "$width")
    exact="- -"
    [ "$width" -le 20 ] && exact=$(measure "$width" "$width")
    echo "$width $residue $exact"
done
