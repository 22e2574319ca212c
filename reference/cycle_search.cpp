// The exhaustive search: a recursive walk, one frame a vertex of the path.
#include "reference/cycle_search.h"

#include <cassert>
#include <memory>

void CycleSearch::searchFrom(std::int32_t v) {
    if (v < startVertex) return;
    onPath[v] = 1;
    ++pathLength;
    for (std::int32_t u : graph.adjacency[v]) {
        if (onPath[u] == 0) {
            searchFrom(u);
        } else if (u == startVertex && pathLength > 2) {
            // A path of two vertices would close over the edge it just used.
            ++cycleCount;
        }
    }
    --pathLength;
    onPath[v] = 0;
}

void CycleSearch::countCycles(std::int32_t vertexCount) {
    cycleCount = 0;
    for (std::int32_t s = 0; s < vertexCount; ++s) {
        startVertex = s;
        searchFrom(s);
    }
}

std::int64_t countCyclesBySearch(int rowCount, int columnCount) {
    assert(gridFitsTables(rowCount - 1, columnCount - 1));
    // Tens of kilobytes of tables: on the heap, not the stack.
    const auto graph = std::make_unique<GridGraph>();
    const int vertexCount = graph->numberCells(rowCount - 1, columnCount - 1);
    graph->buildArcs(rowCount - 1, columnCount - 1);
    CycleSearch search(*graph);
    search.countCycles(vertexCount);
    return search.cycleCount / 2;
}
