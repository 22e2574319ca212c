#!/usr/bin/env python3
"""Two or more builds of a program timed in turn, run after run.

Usage: side_by_side.py INPUT RUNS PROGRAM... [-- ARGUMENT...]

Each run starts every PROGRAM once, in a fresh order each time (forward on even
runs, backward on odd ones), in a scratch folder whose cycles.in holds INPUT, with
the ARGUMENTs; it prints each program's median wall time and its ratio to the first
program's. A PROGRAM may carry arguments of its own, quoted as one word as a shell
would split it: "build/release/gridcycles/gridcycles --threads 1 16 16". On a shared machine whose speed drifts, taking turns gives every program
the same drift, where a block of runs of one program and then a block of the next
(as hyperfine does) gives the later block whatever the machine does then.
"""
import shlex
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    words = sys.argv[1:]
    arguments = words[words.index("--") + 1:] if "--" in words else []
    words = words[:words.index("--")] if "--" in words else words
    text, runs, programs = words[0], int(words[1]), words[2:]
    commands = {}
    for program in programs:
        path, *own = shlex.split(program)
        commands[program] = [str(Path(path).resolve()), *own, *arguments]
    times = {program: [] for program in programs}
    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "cycles.in").write_text(text + "\n")
        for run in range(runs):
            for program in programs if run % 2 == 0 else programs[::-1]:
                start = time.perf_counter()
                subprocess.run(commands[program], cwd=folder, check=True,
                               stdout=subprocess.DEVNULL)
                times[program].append(time.perf_counter() - start)
    first = statistics.median(times[programs[0]])
    for program in programs:
        median = statistics.median(times[program])
        print(f"{median:12.4f} s  median of {runs}  {median / first:6.3f} x  {program}")


if __name__ == "__main__":
    main()
