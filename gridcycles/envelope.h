// The grids gridcycles counts, in vertices per side, whichever way round: those of
// cycles, and frontiers of 19 and 20 vertices, to lengths that keep the slowest
// count of each width, the exact one on every core of the machine of
// bench/README.md, within minutes and 20 GB.
#pragma once

#include "solver/answer.h"
#include "solver/frontier_table.h"

inline constexpr int maxGridShorterSide = 20;
static_assert(maxGridShorterSide <= maxFrontierWidth);

// Precondition: 1 ≤ shorter ≤ maxGridShorterSide.
constexpr int gridLongestSideFor(int shorter) {
    if (shorter <= maxShorterSide) return longestSideFor(shorter);
    return shorter == 19 ? 30 : 24;
}
