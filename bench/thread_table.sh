#!/usr/bin/env bash
# gridcycles on one grid, exactly, by thread count: hyperfine, RUNS runs each, the
# mean and its standard deviation. Writes the table that bench/plots.gp draws
# (bench/data/threads.tsv); bench/thread_scaling.sh prints the same as Markdown.
# Usage: bench/thread_table.sh [path/to/gridcycles [SIDE [RUNS]]]   (18, 3)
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
python3 - "$scratch/scaling.json" "$side" <<'PYTHON'
import datetime, json, sys
results = json.load(open(sys.argv[1]))["results"]
print(f"# threads  mean_seconds  stddev  ({sys.argv[2]} x {sys.argv[2]} exact, "
      f"{datetime.date.today()})")
for result in results:
    print(result["parameters"]["t"], f"{result['mean']:.3f}", f"{result['stddev'] or 0:.3f}")
PYTHON
