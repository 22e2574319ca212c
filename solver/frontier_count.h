// Counts the simple cycles of a grid by sweeping a frontier across it, vertex by
// vertex along rows `width` vertices wide, `length` rows, each row in the other
// direction than the last. The frontier's states and their transitions are the
// table's (solver/frontier_table.h), the arithmetic the counts' (solver/
// state_counts.h); the sweep drives both: the row order, the switch into and out
// of the mirror frame, and how often the counts are normalised. Time O(vertices ×
// states), memory O(states); states: the Motzkin words of width + 1 slots.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "solver/frontier_table.h"
#include "solver/state_counts.h"

// What the sweep needs of counts: one count a state, started at one state, a step
// at each vertex that the table's runs drive, normalising, the mirror swap, and a
// count read out at the end.
template <class Counts>
concept StateCounts = requires(Counts& counts, const Counts& done, std::size_t stateCount,
                               int vertexCount, std::uint32_t state, VertexExits exits,
                               StatePairs pairs) {
    counts.resize(stateCount, vertexCount);
    counts.setOne(state);
    { counts.step(exits) } -> StepVisitor;
    counts.normalise();
    counts.swapPairs(pairs);
    done.result(state);
};

// Vertices the lazy 64-bit sums may run between two normalisations, which leave
// every word below 2^32. The sums must stay below 2^62, so that a carry never
// leaves a word; these facts bound them, and the larger count of steps is taken:
//   1. Every count goes on into at most two states, so the sum of all counts at
//      most doubles a vertex and stays below 2^32 · stateCount · 2^steps.
//   2. No new count sums more than max(2, slots / 2) old ones: a pair's two counts
//      make 2; a join's target sums its own and one source per bracket pair of the
//      target (the pair whose "(" after the vertex a "((" turned, whose ")" before
//      it a "))" turned, or that spans the vertex for ")(", one source whichever
//      pair), and the target has at most slots / 2 − 1 pairs beside its two empty
//      slots; the cycle state sums its own and the one closing. Each count then
//      stays below 2^32 times that to the power of steps.
//   (2: test FrontierTable.ordersEveryStepForAnInPlaceUpdate, which finds it tight.)
// The second bound keeps wide frontiers from normalising at every vertex.
inline int stepsBetweenNormalising(std::size_t stateCount, int width) {
    constexpr int headroomBits = 62 - 32;
    const int stateBits = static_cast<int>(std::bit_width(stateCount));
    const int bySum = headroomBits - stateBits;
    const std::uint64_t termsPerCount = std::max(2, (width + 1) / 2);
    int byState = 0;
    for (std::uint64_t growth = termsPerCount; growth <= (std::uint64_t{1} << headroomBits);
         growth *= termsPerCount) {
        ++byState;
    }
    const int steps = std::max(bySum, byState);
    assert(steps >= 1);
    return steps;
}

// The number of simple cycles of the grid of `length` rows of `width` vertices,
// swept along its rows as asked (the narrower the rows, the fewer the states).
// Between two vertices of the sweep these hold:
//   1. counts[s] is the number of ways to choose edges among the vertices visited
//      so far, each of them of degree 0 or 2, that leave the open ends of word s on
//      the frontier, paired as their paths join them; the cycle state holds the
//      cycles closed with no other end open, each a simple cycle counted once.
//      (Test FrontierCount.agreesWithExhaustiveSearchOnEverySmallGrid.)
//   2. Slot j holds the edge that crosses the frontier at j. Before the vertex of
//      column c, slots c and c + 1 hold the two edges that enter it, from above
//      and from the side the row comes from, and after it the two that leave it,
//      down and on along the row: left to right, slot c is the side and c + 1 the
//      top going in, down and right coming out; right to left, c is the top and
//      c + 1 the side going in, left and down coming out. So each row leaves the
//      frontier as the next one needs it, with no shift.
//   3. Right of the middle (column ≥ steppedColumns()) counts are in the mirror
//      frame: counts[s] holds the count of the mirror of word s, so the vertex is
//      the table's at column width − 1 − c with its slots swapped.
//      (Test FrontierTable.mirrorsEveryWordOfTheFrontier.)
// Preconditions: 1 ≤ width ≤ maxFrontierWidth, length ≥ 1.
template <StateCounts Counts>
auto countGridCycles(int width, int length, Counts counts) {
    assert(width >= 1 && width <= maxFrontierWidth && length >= 1);
    const FrontierTable table(width);
    counts.resize(table.stateCount(), width * length);
    counts.setOne(table.emptyState());
    const int stepsPerNormalising = stepsBetweenNormalising(table.stateCount(), width);
    int stepsSinceNormalising = 0;
    bool mirrored = false;
    auto visit = [&](int column, VertexExits exits) {
        if (stepsSinceNormalising++ == stepsPerNormalising) {
            counts.normalise();
            stepsSinceNormalising = 1;
        }
        if ((column >= table.steppedColumns()) != mirrored) {
            counts.swapPairs(table.mirrorPairs());
            mirrored = !mirrored;
        }
        auto step = counts.step(mirrored ? VertexExits{exits.second, exits.first} : exits);
        table.visitStep(mirrored ? width - 1 - column : column, step);
    };
    for (int row = 0; row < length; ++row) {
        const bool hasRowBelow = row + 1 < length;
        for (int step = 0; step < width; ++step) {
            if (row % 2 == 0) {
                visit(step, {hasRowBelow, step + 1 < width});
            } else {
                const int column = width - 1 - step;
                visit(column, {column > 0, hasRowBelow});
            }
        }
    }
    return counts.result(table.cycleState());
}
