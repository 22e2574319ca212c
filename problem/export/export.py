#!/usr/bin/env python3
"""Checks the generated tests and writes the problem for four contest systems.

Usage: export.py --facts FACTS --tests TESTS --validator VALIDATOR --single SINGLE
                 --statement STATEMENT --scores SCORES --license L --rights-owner R OUT

FACTS is what problem_facts prints: the limits and the valuer's test groups, the
first group's tests being the examples. Every test TESTS/NNN.dat is first given to
VALIDATOR with its group; one rejection stops the export. Then OUT/statement (the
statement as PDF and HTML), OUT/ejudge (problem.cfg, statement.xml, tests/NNN.dat
and .ans, cycles.cpp and valuer.cpp from SINGLE), OUT/cms (a contest folder with
contest.yaml around the task folder cycles/), OUT/kattis (the Kattis-format package
cycles/, and cycles.zip of it, as DOMjudge imports it) and OUT/polygon (the Polygon
package cycles/ and cycles.zip, problem/export/polygon.py) are written anew, the
same bytes every time. SCORES is problem/solutions/scores.txt; its third and fourth
columns put each solution in the Kattis package's submissions and give its Polygon
tag. L and R are the Kattis
package's licence and rights owner.
"""
import argparse
import json
import shutil
import subprocess
import sys
import uuid
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

import statement as statements
from polygon import write_polygon
from scores import promised_scores

PROBLEM_CFG = """\
# The grid-cycles problem for ejudge, written by problem/export/export.py.
# Contest-wide settings in serve.cfg, which a problem folder cannot hold:
#   score_system = kirov      every test runs and the valuer scores them all
#                             ("olympiad" works too, once the tour has ended)
#   separate_user_score = 0   with it, a reply of one number is invalid
[problem]
short_name = "cycles"
long_name = "{title}"
internal_name = "cycles"
# The statement, with both examples.
xml_file = "statement.xml"

# Files, not the standard streams.
use_stdin = 0
use_stdout = 0
input_file = "cycles.in"
output_file = "cycles.out"

time_limit = {timeLimitSeconds}
max_vm_size = {memoryLimitMiB}M
# Deeply recursive solutions need the stack the memory limit allows.
max_stack_size = {memoryLimitMiB}M
# The answer is a few bytes; a runaway output ends here instead of filling the disk.
max_file_size = {fileSizeLimitMiB}M

test_dir = "tests"
test_pat = "{testNamePattern}.dat"
use_corr = 1
corr_dir = "tests"
corr_pat = "{testNamePattern}.ans"
# The answer is one integer of at most 10 digits.
standard_checker = "cmp_long_long"

# Scoring: the valuer reads the verdicts of all {testCount} tests and prints the score.
full_score = {fullScore}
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
# The grid-cycles task for CMS, written by problem/export/export.py.
# CMS scores the groups itself (GroupMin); the valuer is not used.
name: cycles
title: {title}
primary_language: en
infile: cycles.in
outfile: cycles.out
time_limit: {timeLimitSeconds}.0
memory_limit: {memoryLimitMiB}
n_input: {testCount}
score_type: GroupMin
score_type_parameters: {groupSizes}
# The best of each group over all of a contestant's submissions, as olympiads score.
score_mode: max_subtask
# Every test shows its group's outcome; of each group only the first test with its
# lowest score is shown, as IOI rules have it, so that the tests stay unknown.
public_testcases: all
feedback_level: oi_restricted
token_mode: disabled
"""

CONTEST_YAML = """\
# A contest holding the grid-cycles task, for cmsImportContest, written by
# problem/export/export.py. Users, times and languages are the jury's to add.
name: cycles_contest
description: {title}
tasks:
  - cycles
token_mode: disabled
users: []
"""

KATTIS_PROBLEM_YAML = """\
# The grid-cycles problem in the Kattis problem format, written by
# problem/export/export.py. The time limit, {timeLimitSeconds} s, is in .timelimit.
type: scoring
uuid: {uuid}
license: {license}
rights_owner: {rights_owner}
limits:
  memory: {memoryLimitMiB}
# Contestants see how each group went, as the groups are the problem's subtasks.
grading:
  show_test_data_groups: true
"""

# Kattis's grading: the examples score nothing and are left out of the verdict;
# every secret group is all or nothing, and a submission that solves one group is
# accepted with that group's points.
KATTIS_ROOT_DATA = "on_reject: continue\nrange: 0 {fullScore}\ngrader_flags: ignore_sample\n"
KATTIS_SAMPLE_DATA = ("on_reject: continue\nrange: 0 0\naccept_score: 0\n"
                      "grader_flags: first_error\ninput_validator_flags: \"{group}\"\n")
KATTIS_SECRET_DATA = ("on_reject: continue\nrange: 0 {fullScore}\n"
                      "grader_flags: first_error accept_if_any_accepted\n")
KATTIS_GROUP_DATA = ("on_reject: break\naccept_score: {points}\nrange: 0 {points}\n"
                     "grader_flags: min\ninput_validator_flags: \"{group}\"\n")

# The problem's identity to Kattis and DOMjudge: fixed, so that a package built again
# updates the same problem.
KATTIS_UUID = uuid.uuid5(uuid.NAMESPACE_URL, "https://github.com/grid-cycles/cycles")

KATTIS_VERDICTS = ("accepted", "partially_accepted", "wrong_answer", "run_time_error")


# "%03d": how the tests are named, set from the facts.
TEST_NAME_PATTERN = None


def test_file(number, suffix):
    """The name of test `number`'s file with `suffix` (".dat", ".ans", ".in")."""
    return TEST_NAME_PATTERN % number + suffix


def test_groups(facts):
    """(test number, group number) for every test, from the valuer's groups, which
    are numbered from 1; readers see them from 0 (the validator's GROUP, Kattis's
    group folders and flags, CMS's subtasks, Polygon's groups, the statement)."""
    return [(test, index) for index, group in enumerate(facts["groups"], start=1)
            for test in range(group["firstTest"], group["lastTest"] + 1)]


def validate(tests, validator, groups):
    for number, group in groups:
        test = tests / test_file(number, ".dat")
        with test.open("rb") as data:
            run = subprocess.run([validator, str(group - 1)], stdin=data, capture_output=True)
        if run.returncode != 0:
            sys.exit(f"export.py: {test}: {run.stderr.decode().strip()}")


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def write_statement(out, statement, sources):
    folder = fresh(out / "statement")
    statements.write_pdf(statement, statements.FILES, sources / "template.tex",
                         folder / "statement.pdf")
    statements.write_html(statement, statements.FILES, sources / "statement.css",
                          folder / "statement.html")
    return folder


def ejudge_xml(statement):
    sections = statement.sections(statements.FILES)
    fragment = lambda markdown, *options: statements.html_fragment(markdown, *options).strip()
    notes = "".join(f"# {name} {{-}}\n{sections[name]}" for name in ("Limits", "Scoring"))
    notes += f"# About the examples {{-}}\n{sections['Examples']}"
    examples = "".join(f"    <example>\n      <input>{escape(e.input)}</input>\n"
                       f"      <output>{escape(e.output)}</output>\n    </example>\n"
                       for e in statement.examples)
    element = lambda name, markdown, *options: (
        f"    <{name}>\n{fragment(markdown, *options)}\n    </{name}>\n")
    return ('<?xml version="1.0" encoding="utf-8" ?>\n'
            '<problem id="cycles" type="standard">\n'
            '  <statement language="en_US">\n'
            f"    <title>{escape(statement.title)}</title>\n"
            + element("description", sections[""])
            + element("input_format", sections["Input"])
            + element("output_format", sections["Output"])
            + element("notes", notes, "--shift-heading-level-by=1")
            + "  </statement>\n  <examples>\n" + examples + "  </examples>\n</problem>\n")


def write_ejudge(out, facts, statement, tests, groups, single_files):
    folder = fresh(out / "ejudge")
    (folder / "problem.cfg").write_text(PROBLEM_CFG.format(**facts), encoding="utf-8")
    (folder / "statement.xml").write_text(ejudge_xml(statement), encoding="utf-8")
    for name in ("cycles.cpp", "valuer.cpp"):
        shutil.copyfile(single_files / name, folder / name)
    test_folder = fresh(folder / "tests")
    for number, _ in groups:
        for suffix in (".dat", ".ans"):
            shutil.copyfile(tests / test_file(number, suffix), test_folder / test_file(number, suffix))


def write_cms(out, facts, statement_pdf, tests, groups):
    contest = fresh(out / "cms")
    (contest / "contest.yaml").write_text(CONTEST_YAML.format(title=facts["title"]),
                                          encoding="utf-8")
    folder = fresh(contest / "cycles")
    sizes = ", ".join(f"[{g['points']}, {g['lastTest'] - g['firstTest'] + 1}]"
                      for g in facts["groups"])
    (folder / "task.yaml").write_text(TASK_YAML.format(groupSizes=f"[{sizes}]", **facts),
                                      encoding="utf-8")
    fresh(folder / "statement")
    shutil.copyfile(statement_pdf, folder / "statement" / "statement.pdf")
    # Older CMS loaders take the groups from gen/GEN: "# ST: points" opens a group.
    gen = ["# The tests of task.yaml's groups, one line a test."]
    for number, group in groups:
        if number == facts["groups"][group - 1]["firstTest"]:
            gen.append(f"# ST: {facts['groups'][group - 1]['points']}")
        gen.append((tests / test_file(number, ".dat")).read_text(encoding="utf-8").strip())
    fresh(folder / "gen")
    (folder / "gen" / "GEN").write_text("\n".join(gen) + "\n", encoding="utf-8")
    inputs, outputs = fresh(folder / "input"), fresh(folder / "output")
    for number, _ in groups:
        shutil.copyfile(tests / test_file(number, ".dat"), inputs / f"input{number - 1}.txt")
        shutil.copyfile(tests / test_file(number, ".ans"), outputs / f"output{number - 1}.txt")


def kattis_submissions(scores):
    """(verdict folder, name) for each solution that scores.txt gives one."""
    rows = []
    for solution in promised_scores(scores):
        if solution.kattis == "-":
            continue
        if solution.kattis not in KATTIS_VERDICTS:
            sys.exit(f"export.py: {scores}: {solution.name}: no Kattis verdict {solution.kattis!r}")
        rows.append((solution.kattis, solution.name))
    return rows


def write_kattis(out, facts, statement, tests, groups, single_files, scores, owner):
    top = fresh(out / "kattis")
    package = top / "cycles"
    package.mkdir()
    (package / "problem.yaml").write_text(
        KATTIS_PROBLEM_YAML.format(uuid=KATTIS_UUID, **facts, **owner), encoding="utf-8")
    # Read by DOMjudge and by problemtools' statements; verifyproblem finds the
    # same limit from the accepted submissions.
    (package / ".timelimit").write_text(f"{facts['timeLimitSeconds']}\n", encoding="utf-8")
    (package / "problem_statement").mkdir()
    (package / "problem_statement" / "problem.en.tex").write_text(
        statements.kattis_latex(statement), encoding="utf-8")
    data = package / "data"
    data.mkdir()
    (data / "testdata.yaml").write_text(KATTIS_ROOT_DATA.format(**facts), encoding="utf-8")
    (data / "secret").mkdir()
    (data / "secret" / "testdata.yaml").write_text(KATTIS_SECRET_DATA.format(**facts),
                                                   encoding="utf-8")
    for index, group in enumerate(facts["groups"], start=1):
        if index == 1:
            folder = data / "sample"
            settings = KATTIS_SAMPLE_DATA.format(group=index - 1)
        else:
            folder = data / "secret" / f"group{index - 1}"
            settings = KATTIS_GROUP_DATA.format(group=index - 1, points=group["points"])
        folder.mkdir()
        (folder / "testdata.yaml").write_text(settings, encoding="utf-8")
        for number in range(group["firstTest"], group["lastTest"] + 1):
            shutil.copyfile(tests / test_file(number, ".dat"), folder / test_file(number, ".in"))
            shutil.copyfile(tests / test_file(number, ".ans"), folder / test_file(number, ".ans"))
    (package / "input_validators").mkdir()
    shutil.copyfile(single_files / "kattis_validator.cpp",
                    package / "input_validators" / "validator.cpp")
    for verdict, name in kattis_submissions(scores):
        folder = package / "submissions" / verdict
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(single_files / f"kattis_{name}.cpp", folder / f"{name}.cpp")
    write_zip(package, top / "cycles.zip")


def write_zip(folder, path):
    """The folder's files at the root of the archive, in a fixed order and with a
    fixed date, so that the archive has the same bytes every time."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for file in sorted(p for p in folder.rglob("*") if p.is_file()):
            info = zipfile.ZipInfo(file.relative_to(folder).as_posix(), (1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, file.read_bytes())


def main():
    parser = argparse.ArgumentParser(usage=__doc__.splitlines()[2][len("Usage: "):])
    for option in ("facts", "tests", "validator", "single", "statement", "scores"):
        parser.add_argument(f"--{option}", type=Path, required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--rights-owner", required=True)
    parser.add_argument("out", type=Path)
    args = parser.parse_args()
    facts = json.loads(args.facts.read_text(encoding="utf-8"))
    global TEST_NAME_PATTERN
    TEST_NAME_PATTERN = facts["testNamePattern"]
    groups = test_groups(facts)
    validate(args.tests, args.validator, groups)
    first = facts["groups"][0]
    examples = [statements.Example((args.tests / test_file(n, ".dat")).read_text(encoding="utf-8"),
                                   (args.tests / test_file(n, ".ans")).read_text(encoding="utf-8"))
                for n in range(first["firstTest"], first["lastTest"] + 1)]
    statement = statements.Statement(args.statement / "statement.md", facts, examples)
    facts["title"] = statement.title
    printed = write_statement(args.out, statement, args.statement)
    write_ejudge(args.out, facts, statement, args.tests, groups, args.single)
    write_cms(args.out, facts, printed / "statement.pdf", args.tests, groups)
    # As JSON strings, which YAML reads whatever they hold.
    owner = {"license": json.dumps(args.license), "rights_owner": json.dumps(args.rights_owner)}
    write_kattis(args.out, facts, statement, args.tests, groups, args.single, args.scores, owner)
    write_polygon(args.out, facts, printed, args.tests, test_file, args.single, args.scores,
                  fresh, write_zip)


if __name__ == "__main__":
    main()
