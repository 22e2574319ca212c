#!/usr/bin/env bash
# gridcycles on one grid by thread count: hyperfine, RUNS runs each, the mean and
# its ratio to one thread, as the scaling table of bench/README.md.
# Usage: bench/thread_scaling.sh [path/to/gridcycles [SIDE [RUNS]]]   (18, 3)
set -euo pipefail
gridcycles=$(realpath "${1:-build/release/gridcycles/gridcycles}")
side=${2:-18}
runs=${3:-3}
cores=$(nproc)
counts=1,2,4,8
[ "$cores" -gt 8 ] && counts="$counts,$cores"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
hyperfine -N -w 0 -r "$runs" -L t "$counts" --export-json "$scratch/scaling.json" \
    "$gridcycles --threads {t} $side $side" > /dev/null
python3 - "$scratch/scaling.json" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
one = results[0]["mean"]
print("| threads | mean ± σ | against one thread |")
print("|---|---|---|")
for result in results:
    threads = result["parameters"]["t"]
    ratio = "1" if result is results[0] else f"{one / result['mean']:.2f} × faster"
    print(f"| {threads} | {result['mean']:.2f} s ± {result['stddev'] or 0:.2f} | {ratio} |")
PYTHON
