#include "solver/cycle_search.h"

std::array<std::uint8_t, maxVertexCount> onPath;
std::int32_t startVertex = 0;
std::int32_t pathLength = 0;
std::int64_t cycleCount = 0;

void searchFrom(std::int32_t v) {
    if (v < startVertex) return;
    onPath[v] = 1;
    ++pathLength;
    for (std::int32_t u : adjacency[v]) {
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

void countCycles(std::int32_t vertexCount) {
    cycleCount = 0;
    for (std::int32_t s = 0; s < vertexCount; ++s) {
        startVertex = s;
        searchFrom(s);
    }
}
