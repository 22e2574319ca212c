#!/usr/bin/env bash
# Whole-process wall times of the built `cycles`, side by side in one hyperfine
# run: a trivial input against the largest problem grid, modular and exact, and
# the edges of the envelope. Each run starts in its own folder through `env -C`,
# which execs the program without a shell. Usage: bench/process_times.sh [path/to/cycles]
set -euo pipefail
cycles=$(realpath "${1:-build/release/solver/cycles}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
inputs=("0 0 1000000007" "100 8 1000000007" "100 8 0" "8 100 0" "9 499 1000000007" "499 9 0")
commands=()
for i in "${!inputs[@]}"; do
    mkdir -p "$scratch/$i"
    echo "${inputs[$i]}" > "$scratch/$i/cycles.in"
    commands+=(-n "${inputs[$i]}" "env -C $scratch/$i $cycles")
done
hyperfine -N --warmup 5 --min-runs 20 "${commands[@]}"
