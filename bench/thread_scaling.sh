#!/usr/bin/env bash
# gridcycles on one grid by thread count: hyperfine, RUNS runs each, the mean and
# its ratio to one thread, as the scaling table of bench/README.md; with --tsv the
# mean and its standard deviation a line, the table bench/plots.gp draws
# (bench/data/threads.tsv).
# Usage: bench/thread_scaling.sh [--tsv] [path/to/gridcycles [SIDE [RUNS]]]   (18, 3)
set -euo pipefail
format=markdown
if [ "${1:-}" = "--tsv" ]; then
    format=tsv
    shift
fi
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
python3 - "$scratch/scaling.json" "$side" "$format" <<'PYTHON'
import datetime, json, sys
results = json.load(open(sys.argv[1]))["results"]
side, form = sys.argv[2], sys.argv[3]
if form == "tsv":
    print(f"# threads  mean_seconds  stddev  ({side} x {side} exact, {datetime.date.today()})")
    for result in results:
        print(result["parameters"]["t"], f"{result['mean']:.3f}", f"{result['stddev'] or 0:.3f}")
    sys.exit()
one = results[0]["mean"]
print("| threads | mean ± σ | against one thread |")
print("|---|---|---|")
for result in results:
    threads = result["parameters"]["t"]
    ratio = "1" if result is results[0] else f"{one / result['mean']:.2f} × faster"
    print(f"| {threads} | {result['mean']:.2f} s ± {result['stddev'] or 0:.2f} | {ratio} |")
PYTHON
