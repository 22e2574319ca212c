#!/usr/bin/env python3
"""Checks the generated tests and writes the problem for two contest systems.

Usage: export.py MANIFEST TESTS VALIDATOR SINGLE_FILES OUT

Every test TESTS/NNN.dat is first given to VALIDATOR with its group from MANIFEST;
one rejection stops the export. Then OUT/ejudge (problem.cfg, tests/NNN.dat and
.ans, cycles.cpp and valuer.cpp from SINGLE_FILES) and OUT/cms (task.yaml, gen/GEN,
input/inputI.txt, output/outputI.txt) are written anew, the same bytes every time.
"""
import pathlib
import shutil
import subprocess
import sys

GROUP_POINTS = {1: 0, 2: 40, 3: 60}
TEST_COUNT = 42

PROBLEM_CFG = """\
# The grid-cycles problem for ejudge, written by problem/export/export.py.
# Contest-wide settings in serve.cfg, which a problem folder cannot hold:
#   score_system = kirov      every test runs and the valuer scores them all
#                             ("olympiad" works too, once the tour has ended)
#   separate_user_score = 0   with it, a reply of one number is invalid
[problem]
short_name = "cycles"
long_name = "Simple cycles of a grid"
internal_name = "cycles"

# Files, not the standard streams.
use_stdin = 0
use_stdout = 0
input_file = "cycles.in"
output_file = "cycles.out"

time_limit = 1
max_vm_size = 256M
# Deeply recursive solutions need the stack the memory limit allows.
max_stack_size = 256M
# The answer is a few bytes; a runaway output ends here instead of filling the disk.
max_file_size = 64M

test_dir = "tests"
test_pat = "%03d.dat"
use_corr = 1
corr_dir = "tests"
corr_pat = "%03d.ans"
# The answer is one integer of at most 10 digits.
standard_checker = "cmp_long_long"

# Scoring: the valuer reads the verdicts of all 42 tests and prints the score.
full_score = 100
valuer_cmd = "valuer"
# standard_valuer stays unset: it would take the place of valuer_cmd.
# The valuer reads every verdict at once, after testing; it does not talk to ejudge.
interactive_valuer = 0
# Every test must run, even after a failure, so that each group's verdicts are all there.
stop_on_first_fail = 0
# Tokens come only from a scoring checker (scoring_checker = 1), which then puts a
# fourth field in every record: the valuer reads three. cmp_long_long is none, so
# this changes nothing now; 0 keeps the records readable should that ever change.
enable_checker_token = 0
# Each of these two makes a reply of one number invalid.
valuer_sets_marked = 0
enable_group_merge = 0
"""

TASK_YAML = """\
# The grid-cycles problem for CMS, written by problem/export/export.py.
# CMS scores the groups itself (GroupMin); the valuer is not used.
name: cycles
title: Simple cycles of a grid
infile: cycles.in
outfile: cycles.out
time_limit: 1.0
memory_limit: 256
n_input: {count}
public_testcases: "0,1"
score_type: GroupMin
score_type_parameters: {groups}
token_mode: disabled
"""


def manifest_groups(path):
    groups = []
    for line in path.read_text(encoding="utf-8").splitlines():
        fields = line.split()
        if not fields or fields[0].startswith("#") or fields[0] == "seed":
            continue
        groups.append(int(fields[1]))
    if len(groups) != TEST_COUNT:
        sys.exit(f"export.py: {path} lists {len(groups)} tests, not {TEST_COUNT}")
    return groups


def validate(tests, validator, groups):
    for number, group in enumerate(groups, start=1):
        test = tests / f"{number:03d}.dat"
        with test.open("rb") as data:
            run = subprocess.run([validator, str(group)], stdin=data, capture_output=True)
        if run.returncode != 0:
            sys.exit(f"export.py: {test}: {run.stderr.decode().strip()}")


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def write_ejudge(out, tests, single_files):
    folder = fresh(out / "ejudge")
    (folder / "problem.cfg").write_text(PROBLEM_CFG, encoding="utf-8")
    for name in ("cycles.cpp", "valuer.cpp"):
        shutil.copyfile(single_files / name, folder / name)
    test_folder = fresh(folder / "tests")
    for number in range(1, TEST_COUNT + 1):
        for suffix in (".dat", ".ans"):
            shutil.copyfile(tests / f"{number:03d}{suffix}", test_folder / f"{number:03d}{suffix}")


def write_cms(out, tests, groups):
    folder = fresh(out / "cms")
    sizes = [[GROUP_POINTS[group], groups.count(group)] for group in sorted(set(groups))]
    groups_text = "[" + ", ".join(f"[{points}, {count}]" for points, count in sizes) + "]"
    (folder / "task.yaml").write_text(
        TASK_YAML.format(count=TEST_COUNT, groups=groups_text), encoding="utf-8")
    # Older CMS loaders take the groups from gen/GEN: "# ST: points" opens a group.
    gen = ["# The tests of task.yaml's groups, one line a test."]
    for number, group in enumerate(groups, start=1):
        if number == 1 or groups[number - 2] != group:
            gen.append(f"# ST: {GROUP_POINTS[group]}")
        gen.append((tests / f"{number:03d}.dat").read_text(encoding="utf-8").strip())
    fresh(folder / "gen")
    (folder / "gen" / "GEN").write_text("\n".join(gen) + "\n", encoding="utf-8")
    inputs, outputs = fresh(folder / "input"), fresh(folder / "output")
    for number in range(1, TEST_COUNT + 1):
        shutil.copyfile(tests / f"{number:03d}.dat", inputs / f"input{number - 1}.txt")
        shutil.copyfile(tests / f"{number:03d}.ans", outputs / f"output{number - 1}.txt")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    manifest, tests, validator, single_files, out = sys.argv[1:]
    groups = manifest_groups(pathlib.Path(manifest))
    validate(pathlib.Path(tests), validator, groups)
    write_ejudge(pathlib.Path(out), pathlib.Path(tests), pathlib.Path(single_files))
    write_cms(pathlib.Path(out), pathlib.Path(tests), groups)


if __name__ == "__main__":
    main()
