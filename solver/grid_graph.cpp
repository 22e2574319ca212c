#include "solver/grid_graph.h"

#include <algorithm>

std::array<std::int32_t, (maxRowIndex + 2) * cellRowStride> cellId;
std::array<std::vector<std::int32_t>, maxVertexCount> adjacency;

namespace {

std::int32_t cellAt(int row, int column) { return cellId[row * cellRowStride + column]; }

}  // namespace

bool gridFitsTables(int a, int b) {
    if (a < 0 || b < 0) return true;
    return a <= maxRowIndex && b <= maxColumnIndex;
}

void clearGraph() {
    cellId.fill(-1);
    for (auto& list : adjacency) list.clear();
}

int numberCells(int a, int b) {
    if (!gridFitsTables(a, b)) return -1;
    int next = 0;
    for (int i = 0; i <= a; ++i) {
        if (b < 0) continue;
        for (int j = 0; j <= b; ++j) cellId[i * cellRowStride + j] = next + j;
        next += b + 1;
    }
    return next;
}

void addArc(std::int32_t u, std::int32_t v) {
    if (u == -1 || v == -1) return;
    adjacency[u].push_back(v);
}

void buildArcs(int a, int b) {
    if (b < 0 || !gridFitsTables(a, b)) return;
    // The pass r = a + 1 reads the all −1 row below the grid: it adds no vertical
    // arcs, only the horizontal arcs of row a. With a < 0 every cell read is −1.
    for (int r = 1; r <= std::max(a, 0) + 1; ++r) {
        for (int j = 0; j <= b; ++j) {
            addArc(cellAt(r - 1, j), cellAt(r, j));
            addArc(cellAt(r, j), cellAt(r - 1, j));
            addArc(cellAt(r - 1, j), cellAt(r - 1, j + 1));
            addArc(cellAt(r - 1, j + 1), cellAt(r - 1, j));
        }
    }
}
