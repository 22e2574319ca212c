"""The problem for ejudge: OUT/ejudge with problem.cfg, the statement in ejudge's
XML, the tests and the single files of the reference and the valuer."""
import shutil
from xml.sax.saxutils import escape

import statement as statements
from package import ejudge_string, fresh

PROBLEM_CFG = """\
# The grid-cycles problem for ejudge, written by problem/export/ejudge.py.
# Contest-wide settings in serve.cfg, which a problem folder cannot hold:
#   score_system = kirov      every test runs and the valuer scores them all
#                             ("olympiad" works too, once the tour has ended)
#   separate_user_score = 0   with it, a reply of one number is invalid
[problem]
short_name = "cycles"
long_name = {title}
internal_name = "cycles"
# The statement, with both examples.
xml_file = "statement.xml"

# Files, not the standard streams.
use_stdin = 0
use_stdout = 0
input_file = "{inputFile}"
output_file = "{outputFile}"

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


def ejudge_xml(statement):
    sections = statement.sections(statements.files(statement.facts))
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


def write(problem, out):
    folder = fresh(out / "ejudge")
    facts = {**problem.facts, "title": ejudge_string(problem.facts["title"])}
    (folder / "problem.cfg").write_text(PROBLEM_CFG.format(**facts), encoding="utf-8")
    (folder / "statement.xml").write_text(ejudge_xml(problem.statement), encoding="utf-8")
    for name in ("cycles.cpp", "valuer.cpp"):
        shutil.copyfile(problem.single / name, folder / name)
    test_folder = fresh(folder / "tests")
    for number, _ in problem.test_groups():
        for suffix in (".dat", ".ans"):
            shutil.copyfile(problem.test_path(number, suffix),
                            test_folder / problem.test_file(number, suffix))
