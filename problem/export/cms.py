"""The problem for CMS: OUT/cms, a contest folder with contest.yaml around the task
folder cycles/ (task.yaml, the statement, the tests as input/ and output/, and
gen/GEN for older loaders)."""
import shutil

from package import fresh, tests_of, yaml_string

TASK_YAML = """\
# The grid-cycles task for CMS, written by problem/export/cms.py.
# CMS scores the groups itself (GroupMin); the valuer is not used.
name: cycles
title: {title}
primary_language: en
infile: {inputFile}
outfile: {outputFile}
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
# problem/export/cms.py. Users, times and languages are the jury's to add.
name: cycles_contest
description: {title}
tasks:
  - cycles
token_mode: disabled
users: []
"""

def write(problem, out):
    facts = {**problem.facts, "title": yaml_string(problem.facts["title"])}
    contest = fresh(out / "cms")
    (contest / "contest.yaml").write_text(CONTEST_YAML.format(title=facts["title"]),
                                          encoding="utf-8")
    folder = fresh(contest / "cycles")
    sizes = ", ".join(f"[{g['points']}, {len(tests_of(g))}]" for g in problem.groups())
    (folder / "task.yaml").write_text(TASK_YAML.format(groupSizes=f"[{sizes}]", **facts),
                                      encoding="utf-8")
    fresh(folder / "statement")
    shutil.copyfile(problem.printed / "statement.pdf", folder / "statement" / "statement.pdf")
    # Older CMS loaders take the groups from gen/GEN: "# ST: points" opens a group.
    gen = ["# The tests of task.yaml's groups, one line a test."]
    for group in problem.groups():
        gen.append(f"# ST: {group['points']}")
        for number in tests_of(group):
            gen.append(problem.test_path(number, ".dat").read_text(encoding="utf-8").strip())
    fresh(folder / "gen")
    (folder / "gen" / "GEN").write_text("\n".join(gen) + "\n", encoding="utf-8")
    inputs, outputs = fresh(folder / "input"), fresh(folder / "output")
    for number, _ in problem.test_groups():
        shutil.copyfile(problem.test_path(number, ".dat"), inputs / f"input{number - 1}.txt")
        shutil.copyfile(problem.test_path(number, ".ans"), outputs / f"output{number - 1}.txt")
