#!/usr/bin/env python3
"""gridcycles by default against --threads 1, n × n for n from FIRST to LAST.

Usage: default_threads.py GRIDCYCLES [RUNS [FIRST [LAST]]]   (defaults 11, 4, 14)

For each n the two commands take turns, RUNS times each (the order flipped every
run, so both see the same drift of a shared machine); it prints a Markdown table of
the median wall times and the default's time over one thread's.
"""
import statistics
import subprocess
import sys
import time


def seconds(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    runs, first, last = (int(a) for a in (sys.argv[2:] + ["11", "4", "14"][len(sys.argv) - 2:]))
    print("| n × n | default | --threads 1 | ratio |")
    print("|---|---|---|---|")
    for n in range(first, last + 1):
        commands = [[program, str(n), str(n)], [program, "--threads", "1", str(n), str(n)]]
        times = [[], []]
        for run in range(runs):
            order = (0, 1) if run % 2 == 0 else (1, 0)
            for which in order:
                times[which].append(seconds(commands[which]))
        default, alone = (statistics.median(t) for t in times)
        print(f"| {n} × {n} | {default * 1000:.1f} ms | {alone * 1000:.1f} ms | "
              f"{default / alone:.2f} |", flush=True)


if __name__ == "__main__":
    main()
