// Exhaustive count of the simple cycles of the graph in `adjacency`: a depth-first
// walk of every simple path from each start vertex through vertices not below it,
// counting the arcs that close the path. Each cycle is found twice, once in each
// direction, from its smallest vertex. Exponential time; the reference that the
// fast counter is checked against. Recursion depth ≤ the vertex count.
#pragma once

#include <array>
#include <cstdint>

#include "solver/grid_graph.h"

// onPath[v] is 1 while v lies on the current path.
extern std::array<std::uint8_t, maxVertexCount> onPath;
extern std::int32_t startVertex;
// Vertices on the current path; 0 between searches.
extern std::int32_t pathLength;
// Closing arcs found so far: twice the number of cycles once countCycles returns.
extern std::int64_t cycleCount;

// Walks every simple path that extends the current one through v.
void searchFrom(std::int32_t v);

// Sets cycleCount to twice the number of simple cycles of vertices 0 … vertexCount − 1.
void countCycles(std::int32_t vertexCount);
