#!/usr/bin/env python3
"""Checks the generated tests and writes the problem for four contest systems.

Usage: export.py --facts FACTS --tests TESTS --validator VALIDATOR --single SINGLE
                 --statement STATEMENT --scores SCORES --license L --rights-owner R OUT

FACTS is what problem_facts prints: the limits, the files, the valuer's test
groups and which of them holds the examples. Every test TESTS/NNN.dat is first given to
VALIDATOR with its group; one rejection stops the export. Then OUT/statement (the
statement as PDF, with the LaTeX it is made of, and HTML) and, a module a system,
OUT/ejudge (ejudge.py), OUT/cms (cms.py), OUT/kattis (kattis.py) and OUT/polygon
(polygon.py) are written anew from what they share, read once (package.Problem),
the same bytes every time. SCORES is problem/solutions/scores.txt; its third and
fourth columns put each solution in the Kattis package's submissions and give its
Polygon tag. L and R are the Kattis package's licence and rights owner.
"""
import argparse
import dataclasses
import json
import subprocess
import sys
from pathlib import Path

import cms
import ejudge
import kattis
import polygon
import statement as statements
from package import ExportError, Problem, fresh, tests_of, yaml_string
from scores import promised_scores


def validate(problem, validator):
    for number, group in problem.test_groups():
        test = problem.test_path(number, ".dat")
        with test.open("rb") as data:
            run = subprocess.run([validator, str(group)], stdin=data, capture_output=True)
        if run.returncode != 0:
            sys.exit(f"export.py: {test}: {run.stderr.decode().strip()}")


def write_statement(out, statement, sources):
    folder = fresh(out / "statement")
    files = statements.files(statement.facts)
    statements.write_pdf(statement, files, sources / "template.tex", folder / "statement.pdf")
    statements.write_html(statement, files, sources / "statement.css", folder / "statement.html")
    return folder


def main():
    # The docstring's whole usage paragraph, both of its lines.
    usage = __doc__.split("\n\n")[1]
    parser = argparse.ArgumentParser(usage=usage[len("Usage: "):])
    for option in ("facts", "tests", "validator", "single", "statement", "scores"):
        parser.add_argument(f"--{option}", type=Path, required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--rights-owner", required=True)
    parser.add_argument("out", type=Path)
    args = parser.parse_args()
    facts = json.loads(args.facts.read_text(encoding="utf-8"))
    problem = Problem(facts, args.tests, args.single, None, args.out / "statement",
                      promised_scores(args.scores))
    examples = [statements.Example(problem.test_path(n, ".dat").read_text(encoding="utf-8"),
                                   problem.test_path(n, ".ans").read_text(encoding="utf-8"))
                for n in tests_of(problem.examples_group())]
    statement = statements.Statement(args.statement / "statement.md", problem, examples)
    problem = dataclasses.replace(problem, facts={**facts, "title": statement.title},
                                  statement=statement)
    validate(problem, args.validator)
    write_statement(args.out, statement, args.statement)
    ejudge.write(problem, args.out)
    cms.write(problem, args.out)
    owner = {"license": yaml_string(args.license), "rights_owner": yaml_string(args.rights_owner)}
    kattis.write(problem, args.out, owner)
    polygon.write(problem, args.out)


if __name__ == "__main__":
    try:
        main()
    except ExportError as error:
        sys.exit(f"export.py: {error}")
