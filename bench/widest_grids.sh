#!/usr/bin/env bash
# gridcycles on its widest grids, every core, one run each: 19 × 19 and 20 × 20
# exact and modulo 2147483647, wall time and peak memory from /usr/bin/time, as
# the table of bench/README.md; with --corners also the envelope's corners 19 × 40
# and 20 × 40 exact (minutes, 14 GB).
# Usage: bench/widest_grids.sh [--corners] [path/to/gridcycles]
set -euo pipefail
corners=false
if [ "${1:-}" = --corners ]; then corners=true; shift; fi
gridcycles=$(realpath "${1:-build/release/gridcycles/gridcycles}")
measure() {
    /usr/bin/time -f "%e %M" "$gridcycles" "$@" 2>&1 >/dev/null | tail -n 1 |
        awk '{ printf "%s s | %.1f GB", $1, $2 / 1048576 }'
}
echo "| grid | exact | exact memory | modular | modular memory |"
echo "|---|---|---|---|---|"
for side in 19 20; do
    echo "| $side × $side | $(measure "$side" "$side") | $(measure --modulo 2147483647 "$side" "$side") |"
done
if $corners; then
    for side in 19 20; do echo "| $side × 40 | $(measure "$side" 40) | — | — |"; done
fi
