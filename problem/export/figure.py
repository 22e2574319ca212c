"""The statement's figure: every simple cycle of a small grid, found by trying every
set of its edges, each drawn on the grid's own picture, as SVG for the web and as
a LaTeX picture (the kernel's picture environment: no package beyond a plain
LaTeX's) for print. The same cycles in the same order in both."""
from itertools import combinations


def grid_edges(rows, columns):
    """The edges of the grid of rows × columns points, each a pair of (row, column)."""
    edges = []
    for r in range(rows):
        for c in range(columns):
            if c + 1 < columns:
                edges.append(((r, c), (r, c + 1)))
            if r + 1 < rows:
                edges.append(((r, c), (r + 1, c)))
    return edges


def is_simple_cycle(edges):
    """Whether the edges make one closed path through no point twice: every point
    on them has two, and they are connected."""
    degree = {}
    for a, b in edges:
        degree[a] = degree.get(a, 0) + 1
        degree[b] = degree.get(b, 0) + 1
    if not edges or any(d != 2 for d in degree.values()):
        return False
    neighbours = {point: [] for point in degree}
    for a, b in edges:
        neighbours[a].append(b)
        neighbours[b].append(a)
    start = next(iter(degree))
    seen, stack = {start}, [start]
    while stack:
        for other in neighbours[stack.pop()]:
            if other not in seen:
                seen.add(other)
                stack.append(other)
    return len(seen) == len(degree)


def simple_cycles(rows, columns):
    """Every simple cycle, shortest first, as a tuple of edges. Exhaustive: for the
    statement's small grid only (3 × 3 points has 12 edges, 4,096 sets)."""
    edges = grid_edges(rows, columns)
    found = []
    for size in range(4, len(edges) + 1):
        for chosen in combinations(edges, size):
            if is_simple_cycle(chosen):
                found.append(chosen)
    return found


# Layout, in units of one grid step: the panels side by side, this many a row.
PANELS_A_ROW = 13
GAP = 0.8  # between panels


def panel_origins(count, rows, columns):
    """The top left corner of each panel, in grid steps."""
    width, height = columns - 1 + GAP, rows - 1 + GAP
    return [((i % PANELS_A_ROW) * width, (i // PANELS_A_ROW) * height) for i in range(count)]


def number(value):
    """A coordinate as LaTeX and SVG read it: no exponent, no minus zero."""
    return f"{round(value, 3) + 0.0:g}"


def figure_size(count, rows, columns):
    panels_across = min(count, PANELS_A_ROW)
    lines = (count + PANELS_A_ROW - 1) // PANELS_A_ROW
    return (panels_across * (columns - 1 + GAP) - GAP, lines * (rows - 1 + GAP) - GAP)


def svg(rows, columns, caption):
    """An inline SVG figure: each cycle drawn thick over its grid's edges."""
    cycles = simple_cycles(rows, columns)
    step = 18  # pixels a grid step
    margin = 4
    width, height = figure_size(len(cycles), rows, columns)
    x = lambda value: number(margin + value * step)
    parts = [f'<figure class="cycles"><svg xmlns="http://www.w3.org/2000/svg" '
             f'width="{number(width * step + 2 * margin)}" height="{number(height * step + 2 * margin)}" '
             f'role="img" aria-label="{caption}">']
    for cycle, (left, top) in zip(cycles, panel_origins(len(cycles), rows, columns)):
        parts.append('<g class="cycle">')
        for edges, style in ((grid_edges(rows, columns), 'stroke="#bbb" stroke-width="1"'),
                             (cycle, 'stroke="#000" stroke-width="2.5" stroke-linecap="round"')):
            for (r1, c1), (r2, c2) in edges:
                parts.append(f'<line x1="{x(left + c1)}" y1="{x(top + r1)}" x2="{x(left + c2)}" '
                             f'y2="{x(top + r2)}" {style}/>')
        parts.append("</g>")
    parts.append(f"</svg><figcaption>{caption}</figcaption></figure>")
    return "".join(parts)


def latex_picture(rows, columns, caption):
    """The same figure as a centred LaTeX picture, in millimetres."""
    cycles = simple_cycles(rows, columns)
    step = 4  # millimetres a grid step
    width, height = figure_size(len(cycles), rows, columns)
    lines = [r"\begin{center}", r"\setlength{\unitlength}{1mm}",
             rf"\begin{{picture}}({number(width * step)},{number(height * step)})"]
    y = lambda top, r: number((height - top - r) * step)  # picture coordinates grow upwards
    for cycle, (left, top) in zip(cycles, panel_origins(len(cycles), rows, columns)):
        for edges, thickness in ((grid_edges(rows, columns), "0.2pt"), (cycle, "1.2pt")):
            lines.append(rf"\linethickness{{{thickness}}}")
            for (r1, c1), (r2, c2) in edges:
                horizontal = r1 == r2
                direction = "(1,0)" if horizontal else "(0,-1)"
                lines.append(rf"\put({number((left + c1) * step)},{y(top, r1)})"
                             rf"{{\line{direction}{{{step}}}}}")
    lines += [r"\end{picture}", r"\par\smallskip", rf"\emph{{{caption}}}", r"\end{center}"]
    return "\n".join(lines)
