"""The statement, from problem/statement/statement.md, for every system.

The source is pandoc's Markdown with {{name}} placeholders, filled here from the
problem's facts (problem_facts), the examples (the generated tests of the examples'
group) and the system's way of input and output: files for ejudge and CMS, the
standard streams for the Kattis format. pandoc renders it: HTML with MathML for
the web, LaTeX through pdflatex for print, HTML fragments for ejudge's XML and a
LaTeX body for problemtools. PDFs carry a fixed date, so that a build gives the
same bytes every time.
"""
import html
import json
import os
import re
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

import figure
from package import ExportError

# 2026-01-01: the date printed PDFs carry.
PDF_DATE = "1767225600"


@dataclass
class Example:
    input: str
    output: str


@dataclass
class Streams:
    """Where a program reads and writes: in the files, or the standard streams."""
    input_from: str
    output_to: str
    input_name: str
    output_name: str


def files(facts):
    """The problem's own files, as ejudge and CMS run it."""
    read, written = facts["inputFile"], facts["outputFile"]
    return Streams(f"The file `{read}`", f"the file `{written}`", read, written)


STANDARD = Streams("The standard input", "the standard output", "standard input",
                   "standard output")


def front_matter_value(text):
    """A `key: value` line's value as YAML reads it, for the scalars a statement's
    front matter holds: single-quoted ('' a quote), double-quoted (JSON's escapes,
    a subset of YAML's), or plain."""
    if len(text) >= 2 and text[0] == text[-1] == "'":
        return text[1:-1].replace("''", "'")
    if len(text) >= 2 and text[0] == text[-1] == '"':
        return json.loads(text)
    return text


def split_front_matter(text):
    """The YAML front matter's `key: value` lines as a dict, and the body."""
    match = re.match(r"---\n(.*?)\n---\n", text, re.S)
    meta = {}
    for line in match.group(1).splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            key, _, value = line.partition(":")
            meta[key.strip()] = front_matter_value(value.strip())
    return meta, text[match.end():]


def plural(count, unit):
    return f"{count} {unit}" + ("" if count == 1 else "s")


def bound(value):
    """A limit as the statement writes it: 2^{31} - 1 rather than 2147483647."""
    if value > 1024 and (value + 1) & value == 0:
        return f"2^{{{(value + 1).bit_length() - 1}}} - 1"
    return str(value)


def group_lines(problem, with_examples):
    """The scoring groups, one Markdown list item a group, numbered as every export
    numbers them; the examples are listed only where they are scored."""
    facts = problem.facts
    lines = []
    for group in problem.groups():
        if problem.is_examples(group):
            if not with_examples:
                continue
            allows = "the examples"
        elif group["number"] <= facts["lastSmallGroup"]:
            allows = f"$(a + 1)(b + 1) \\le {facts['maxSmallGridVertices']}$"
        else:
            allows = "no further constraints"
        lines.append(f"- Group {group['number']}, {plural(group['points'], 'point')}: {allows}.")
    return "\n".join(lines)


def header_blocks(facts, streams):
    """The files and limits under the title, as olympiad statements give them."""
    rows = [("Input file", streams.input_name), ("Output file", streams.output_name),
            ("Time limit", plural(facts["timeLimitSeconds"], "second")),
            ("Memory limit", f"{facts['memoryLimitMiB']} MiB")]
    cell = lambda value, code: f"<code>{value}</code>" if code else value
    html_rows = "".join(f"<tr><th>{name}</th><td>{cell(value, i < 2)}</td></tr>"
                        for i, (name, value) in enumerate(rows))
    # On paper two to a line, so that the statement keeps to one page.
    latex_cell = lambda value, code: f"\\texttt{{{value}}}" if code else value
    latex_pairs = [f"{name}: & {latex_cell(value, i < 2)}" for i, (name, value) in enumerate(rows)]
    latex_rows = "".join(f"{latex_pairs[i]} & \\qquad {latex_pairs[i + 1]} \\\\\n"
                         for i in range(0, len(latex_pairs), 2))
    return (f"```{{=html}}\n<table class=\"header\">{html_rows}</table>\n```\n\n"
            "```{=latex}\n\\begin{center}\n\\begin{tabular}{llll}\n"
            f"{latex_rows}\\end{{tabular}}\n\\end{{center}}\n```")


def figure_blocks(first_example):
    """Every cycle of the first example's grid, drawn for the web and for print."""
    a, b = (int(value) for value in first_example.split()[:2])
    rows, columns = a + 1, b + 1
    count = len(figure.simple_cycles(rows, columns))
    caption = f"The {count} simple cycles of the grid of {rows} × {columns} points"
    latex_caption = f"The {count} simple cycles of the grid of ${rows} \\times {columns}$ points"
    return (f"```{{=html}}\n{figure.svg(rows, columns, caption)}\n```\n\n"
            f"```{{=latex}}\n{figure.latex_picture(rows, columns, latex_caption)}\n```")


def example_blocks(examples, streams):
    """The examples as a table, a raw block for each output format."""
    rows_html = "".join(
        f"<tr><td><pre>{html.escape(e.input)}</pre></td><td><pre>{html.escape(e.output)}"
        "</pre></td></tr>" for e in examples)
    head_html = f"<tr><th>{streams.input_name}</th><th>{streams.output_name}</th></tr>"
    latex_cell = lambda text: "\\texttt{" + text.strip().replace("\n", "\\\\") + "}"
    rows_latex = "".join(f"{latex_cell(e.input)} & {latex_cell(e.output)} \\\\ \\hline\n"
                         for e in examples)
    return (f"```{{=html}}\n<table class=\"examples\">{head_html}{rows_html}</table>\n```\n\n"
            "```{=latex}\n\\begin{tabular}{|p{70mm}|p{70mm}|}\n\\hline\n"
            f"\\texttt{{{streams.input_name}}} & \\texttt{{{streams.output_name}}} \\\\ \\hline\n"
            f"{rows_latex}\\end{{tabular}}\n\\par\\medskip\n```")


class Statement:
    def __init__(self, source: Path, problem, examples):
        self.meta, self.body = split_front_matter(source.read_text(encoding="utf-8"))
        self.title = self.meta["title"]
        self.problem = problem
        self.facts = problem.facts
        self.examples = examples
        for key, example in zip(("first-example", "second-example"), examples):
            given = " ".join(example.input.split())
            if given != self.meta[key]:
                raise ExportError(f"{source} explains the example "
                                 f"{self.meta[key]!r}, but it is {given!r}")

    def markdown(self, streams, examples_shown=True, groups_with_examples=True,
                 header_shown=False, figure_shown=True):
        """The body with every placeholder filled; examples_shown=False leaves the
        table to the system, which shows its own, and a system that shows the files
        and limits itself gets no header."""
        facts = self.facts
        values = {
            "inputFrom": streams.input_from,
            "outputTo": streams.output_to,
            "maxA": str(facts["maxA"]),
            "maxB": str(facts["maxB"]),
            "maxK": bound(facts["maxK"]),
            "timeLimit": plural(facts["timeLimitSeconds"], "second"),
            "memoryLimit": f"{facts['memoryLimitMiB']} MiB",
            "groups": group_lines(self.problem, groups_with_examples),
            "examples": example_blocks(self.examples, streams) if examples_shown else "",
            "header": header_blocks(facts, streams) if header_shown else "",
            "figure": figure_blocks(self.meta["first-example"]) if figure_shown else "",
        }
        text = re.sub(r"\{\{(\w+)\}\}", lambda m: values[m.group(1)], self.body)
        missing = re.findall(r"\{\{\w+\}\}", text)
        if missing:
            raise ExportError(f"the statement has unknown placeholders {missing}")
        return text

    def sections(self, streams):
        """The intro and each `# Heading {-}` section of the body, as Markdown."""
        parts = re.split(r"^# (.+?) \{-\}\n", self.markdown(streams, examples_shown=False),
                         flags=re.M)
        return {"": parts[0], **dict(zip(parts[1::2], parts[2::2]))}


def pandoc(markdown, *options):
    run = subprocess.run(["pandoc", "-f", "markdown-auto_identifiers", *options],
                         input=markdown, capture_output=True, text=True)
    if run.returncode != 0:
        raise ExportError(f"pandoc failed: {run.stderr}")
    return run.stdout


def unstretched(html_text):
    """Every formula here is inline: no parenthesis or bar needs to stretch, and a
    browser drawing one stretchy takes a math font's larger variant, with wide gaps."""
    return html_text.replace('stretchy="true"', 'stretchy="false"')


def write_html(statement, streams, style: Path, out: Path):
    with tempfile.TemporaryDirectory() as work:
        header = Path(work, "style.html")
        header.write_text(f"<style>\n{style.read_text(encoding='utf-8')}</style>\n",
                          encoding="utf-8")
        page = pandoc(statement.markdown(streams, header_shown=True), "-t", "html5", "-s",
                      "--mathml", "--shift-heading-level-by=1", "--include-in-header",
                      str(header), "--metadata", f"title={statement.title}",
                      "--metadata", "lang=en")
        out.write_text(unstretched(page), encoding="utf-8")


def html_fragment(markdown, *options):
    return unstretched(pandoc(markdown, "-t", "html5", "--mathml", *options))


def write_pdf(statement, streams, template: Path, out: Path):
    """The PDF, and beside it the LaTeX it was made from."""
    latex = pandoc(statement.markdown(streams, header_shown=True), "-t", "latex", "-s",
                   "--template", str(template), "--metadata", f"title={statement.title}")
    out.with_suffix(".tex").write_text(latex, encoding="utf-8")
    with tempfile.TemporaryDirectory() as work:
        Path(work, "statement.tex").write_text(latex, encoding="utf-8")
        environment = dict(os.environ, SOURCE_DATE_EPOCH=PDF_DATE, FORCE_SOURCE_DATE="1")
        for _ in range(2):  # LaTeX settles its layout on the second pass
            run = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                  "statement.tex"], cwd=work, capture_output=True, text=True,
                                 env=environment)
            if run.returncode != 0:
                raise ExportError(f"pdflatex failed:\n{run.stdout[-3000:]}")
        out.write_bytes(Path(work, "statement.pdf").read_bytes())


# LaTeX's special characters in running text, each as the command that prints it.
LATEX_SPECIALS = {"\\": "\\textbackslash{}", "~": "\\textasciitilde{}", "^": "\\textasciicircum{}",
                  **{c: "\\" + c for c in "#$%&_{}"}}


def latex_text(text):
    """`text` as LaTeX prints it, its special characters escaped."""
    return "".join(LATEX_SPECIALS.get(c, c) for c in text)


def kattis_latex(statement):
    """problemtools' problem.en.tex: \\problemname and the body; problemtools adds
    the examples itself, and scores the examples in no group."""
    # problemtools renders the body to HTML with plasTeX too, which does not draw
    # LaTeX pictures: the figure is the PDF's and the web page's only.
    body = pandoc(statement.markdown(STANDARD, examples_shown=False, groups_with_examples=False,
                                     figure_shown=False),
                  "-t", "latex")
    # Lines that need pandoc's own preamble.
    body = "\n".join(line for line in body.splitlines()
                     if line not in ("\\tightlist",) and not line.startswith("\\addcontentsline"))
    return f"\\problemname{{{latex_text(statement.title)}}}\n\n{body}\n"
