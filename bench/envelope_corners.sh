#!/usr/bin/env bash
# The envelope's corners: the longest grid of each width that `cycles` answers,
# exact, and the two longest modulo 1000000007, one run each, whole process, wall
# time and peak memory from /usr/bin/time, as the list in bench/README.md.
# Usage: bench/envelope_corners.sh [path/to/cycles]    (minutes: each corner ~2)
set -euo pipefail
cycles=$(realpath "${1:-build/release/solver/cycles}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
measure() {  # "a b K": prints "seconds s, megabytes MB"
    echo "$1" > "$scratch/cycles.in"
    (cd "$scratch" && /usr/bin/time -f "%e %M" "$cycles" 2>&1 >/dev/null | tail -n 1) |
        awk '{ printf "%s s, %d MB", $1, $2 / 1024 }'
}
echo "| grid | mode | time, peak memory |"
echo "|---|---|---|"
for corner in "13 500" "14 400" "15 230" "16 130" "17 65" "18 40"; do
    read -r shorter longer <<< "$corner"
    echo "| $shorter × $longer | exact | $(measure "$((longer - 1)) $((shorter - 1)) 0") |"
done
for corner in "18 40" "16 130"; do
    read -r shorter longer <<< "$corner"
    echo "| $shorter × $longer | modulo 10⁹ + 7 | $(measure "$((longer - 1)) $((shorter - 1)) 1000000007") |"
done
