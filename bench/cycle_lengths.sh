#!/bin/sh
# gridcycles --cycle-lengths on n × n for n from FIRST to LAST, exact and modulo
# 2147483647, every core: one run each, wall time and peak memory from
# /usr/bin/time, as the Markdown table of bench/README.md.
# Usage: bench/cycle_lengths.sh GRIDCYCLES [FIRST [LAST_EXACT [LAST_MODULAR]]]
#        (defaults 10, 15, 16)
set -eu
program=$1
first=${2:-10}
lastExact=${3:-15}
lastModular=${4:-16}
measure() {
    /usr/bin/time -f "%e s|%M" "$program" --cycle-lengths "$@" 2>&1 >/dev/null | tail -n 1
}
echo "| n × n | exact | exact memory | modular | modular memory |"
echo "|---|---|---|---|---|"
n=$first
while [ "$n" -le "$lastModular" ]; do
    exact="—|"
    if [ "$n" -le "$lastExact" ]; then exact=$(measure "$n" "$n"); fi
    modular=$(measure --modulo 2147483647 "$n" "$n")
    row=""
    for figure in "$exact" "$modular"; do
        time=${figure%%|*}
        kilobytes=${figure#*|}
        memory="—"
        if [ -n "$kilobytes" ]; then memory="$((kilobytes / 1024)) MB"; fi
        row="$row | $time | $memory"
    done
    echo "| $n × $n$row |"
    n=$((n + 1))
done
