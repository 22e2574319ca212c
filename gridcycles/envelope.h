// The grids gridcycles counts, in vertices per side, whichever way round: those of
// cycles, and frontiers of 19 and 20 vertices up to 40 long. The slowest of those,
// 20 × 40 exact, takes about three minutes and 14 GB on every core of the machine
// of bench/README.md.
#pragma once

#include <optional>

#include "solver/answer.h"
#include "solver/frontier_table.h"

inline constexpr int maxGridShorterSide = 20;
static_assert(maxGridShorterSide <= maxFrontierWidth);

// Precondition: 1 ≤ shorter ≤ maxGridShorterSide.
constexpr int gridLongestSideFor(int shorter) {
    return shorter <= maxShorterSide ? longestSideFor(shorter) : 40;
}

// std::nullopt when the grid lies within the envelope. Precondition: 1 ≤ shorter ≤ longer.
inline std::optional<EnvelopeLimit> gridLimitPassed(int shorter, int longer) {
    return limitPassed(shorter, longer, maxGridShorterSide,
                       [](int width) { return gridLongestSideFor(width); });
}
