#!/usr/bin/env python3
"""gridcycles' estimate of the time left against the time that was left.

Usage: progress_estimate.py GRIDCYCLES [ARGUMENT...]    (e.g. ... 19 19)

Runs GRIDCYCLES --progress ARGUMENT..., notes when the progress line of each line
of the sweep arrives, and prints a Markdown table: at a quarter, a half and three
quarters of the lines, the estimate the progress line gave and the seconds from then
until the program ended.
"""
import re
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    process = subprocess.Popen([sys.argv[1], "--progress", *sys.argv[2:]],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines, text = [], b""
    while True:
        byte = process.stderr.read(1)
        if not byte:
            break
        if byte in b"\r\n":
            if text.strip():
                lines.append((time.perf_counter(), text.decode()))
            text = b""
        else:
            text += byte
    process.wait()
    end = time.perf_counter()
    lines_done = {}
    for when, line in lines:
        match = re.match(r"(\d+) of (\d+) lines", line)
        if match:
            lines_done[int(match.group(1))] = (when, line, int(match.group(2)))
    all_lines = next(iter(lines_done.values()))[2]
    print("| after line | estimate | time left |")
    print("|---|---|---|")
    for done in sorted({all_lines // 4, all_lines // 2, 3 * all_lines // 4}):
        when, line, _ = lines_done[done]
        estimate = re.search(r"about (.*) left", line)
        print(f"| {done} of {all_lines} | {estimate.group(1) if estimate else '—'} | "
              f"{end - when:.1f} s |")


if __name__ == "__main__":
    main()
