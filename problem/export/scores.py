"""problem/solutions/scores.txt read once: every solution, the score it must get,
the folder of the Kattis package's submissions its final verdict puts it in and
its tag in the Polygon package ("-": none), and why. Used by the export and by ejudge_check.py."""
from dataclasses import dataclass
from pathlib import Path

SCORES_FILE = Path(__file__).resolve().parent.parent / "solutions/scores.txt"


@dataclass(frozen=True)
class PromisedScore:
    name: str
    score: int
    kattis: str  # "-": not in the Kattis package
    polygon: str  # "-": not in the Polygon package
    why: str


def promised_scores(path=SCORES_FILE):
    """The rows in order; ValueError naming the line when one is malformed."""
    rows = []
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), start=1):
        fields = line.split(maxsplit=4)
        if not fields or fields[0].startswith("#"):
            continue
        if len(fields) < 5 or not fields[1].isdigit():
            raise ValueError(f"{path}:{number}: expected \"name score kattis polygon why\"")
        rows.append(PromisedScore(fields[0], int(fields[1]), fields[2], fields[3], fields[4]))
    return rows
