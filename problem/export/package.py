"""What every export shares, read once: the facts, the tests and their groups, the
statement, the single files and the solutions of scores.txt; and the folder and
archive helpers every system's writer uses."""
import json
import shutil
import zipfile
from dataclasses import dataclass
from pathlib import Path


class ExportError(Exception):
    """Why the export cannot be made, in one line for its user."""


@dataclass(frozen=True)
class Problem:
    facts: dict  # problem_facts' JSON, with the statement's title
    tests: Path  # the generated tests, NNN.dat and NNN.ans
    single: Path  # the single files the systems compile
    statement: object  # statement.Statement
    printed: Path  # the statement as statement.pdf and statement.html
    solutions: list  # scores.txt's rows (scores.PromisedScore), in order

    def test_file(self, number, suffix):
        """The name of test `number`'s file with `suffix` (".dat", ".ans", ".in")."""
        return self.facts["testNamePattern"] % number + suffix

    def test_path(self, number, suffix):
        return self.tests / self.test_file(number, suffix)

    def groups(self):
        """The test groups, each with its number as every reader sees it (the
        validator's GROUP, Kattis's group folders and flags, CMS's subtasks,
        Polygon's groups, the statement), its tests and its points."""
        return self.facts["groups"]

    def is_examples(self, group):
        return group["number"] == self.facts["examplesGroup"]

    def examples_group(self):
        return next(group for group in self.groups() if self.is_examples(group))

    def test_groups(self):
        """(test number, group number) for every test, in order."""
        return [(test, group["number"]) for group in self.groups() for test in tests_of(group)]


def yaml_string(text):
    """`text` as a YAML scalar that reads back as it is, whatever it holds: a JSON
    string is a YAML double-quoted one."""
    return json.dumps(text)


def ejudge_string(text):
    """`text` as a double-quoted value of ejudge's configuration files, which read
    a backslash as escaping the character after it and refuse control characters:
    those are written as \\xHH."""
    escaped = "".join(f"\\x{ord(c):02x}" if ord(c) < 0x20 or ord(c) == 0x7f
                      else "\\" + c if c in "\\\"" else c for c in text)
    return f'"{escaped}"'


def tests_of(group):
    return range(group["firstTest"], group["lastTest"] + 1)


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def write_zip(folder, path):
    """The folder's files at the root of the archive, in a fixed order and with a
    fixed date, so that the archive has the same bytes every time."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for file in sorted(p for p in folder.rglob("*") if p.is_file()):
            info = zipfile.ZipInfo(file.relative_to(folder).as_posix(), (1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, file.read_bytes())
