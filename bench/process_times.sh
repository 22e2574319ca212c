#!/usr/bin/env bash
# Whole-process wall times of the built `cycles`: a trivial input against the
# largest problem grid, modular and exact, and the edges of the envelope.
# First all of them side by side in one hyperfine run, each started in its own
# folder through `env -C` (which execs the program, no shell); then the trivial
# and the problem's inputs once more without `env`, hyperfine started in each
# input's folder in turn; then each input's peak memory from /usr/bin/time.
# Usage: bench/process_times.sh [path/to/cycles]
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
hyperfine -N --warmup 10 --min-runs 100 --export-json "$scratch/side_by_side.json" "${commands[@]}"
# Medians resist the noise of a shared machine better than means.
python3 - "$scratch/side_by_side.json" <<'PYTHON'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
base = statistics.median(results[0]["times"])
for result in results:
    median = statistics.median(result["times"])
    print(f"median {result['command']}: {median * 1000:.2f} ms, {median / base:.2f} x the first")
PYTHON
for i in 0 1 2; do
    (cd "$scratch/$i" && hyperfine -N --warmup 20 --runs 300 -n "${inputs[$i]}, no env" "$cycles")
done
for i in "${!inputs[@]}"; do
    (cd "$scratch/$i" && /usr/bin/time -f "peak memory ${inputs[$i]}: %M KB" "$cycles")
done
