// Counts the simple cycles of a grid by sweeping a frontier across it, vertex by
// vertex along rows `width` vertices wide, `length` rows, each row in the other
// direction than the last. The frontier's states and their transitions are the
// table's (solver/frontier_table.h), the arithmetic the counts' (solver/
// state_counts.h); the sweep drives both: the row order, the switch into and out
// of the mirror frame, and how often the counts are normalised. Time O(vertices ×
// states), memory O(states); states: the Motzkin words of width + 1 slots.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/frontier_table.h"
#include "solver/state_counts.h"

// What the sweep needs of counts: one count a state, started at one state, a step
// at each vertex that the table's runs drive, normalising a range of states and
// widening every count when one has filled its top limb, the mirror swap, and a
// count read out. The step's calls, the swap and normalising of disjoint states
// may run at once.
template <class Counts>
concept StateCounts = requires(Counts& counts, const Counts& done, std::size_t stateCount,
                               int vertexCount, std::uint32_t state, VertexExits exits,
                               StatePairs pairs, const ParallelFor& parallelFor) {
    counts.resize(stateCount, vertexCount);
    counts.setOne(state);
    { counts.step(exits) } -> StepVisitor;
    { done.stepsBetweenNormalising(stateCount, vertexCount) } -> std::same_as<int>;
    { counts.normalise(stateCount, stateCount) } -> std::same_as<bool>;
    counts.widen(parallelFor);
    counts.swapPairs(pairs);
    done.result(state);
};

// How a sweep shares its work: `parallelFor` with `threadCount` threads behind it.
// With one thread (the default) each step runs in one pass, as the table lists it;
// with more, cut into the table's pieces, phase by phase. The counts come out the
// same: a count is a sum, and the lazy sums never overflow.
struct SweepThreads {
    ParallelFor parallelFor = inOrder;
    unsigned threadCount = 1;
    // The states a piece holds at most; 0: about four pieces a thread in each phase,
    // so that none waits long for the last, of 4096 states at least.
    std::uint32_t pieceStates = 0;
};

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
// Besides, afterRow(rows, counts, cycleState) is called once the table is built
// (rows 0) and after every row: the cycle state then holds the cycles of the grid
// of that many rows, and a caller may read them or show how far the sweep is.
template <StateCounts Counts, class AfterRow>
auto sweepGrid(int width, int length, Counts& counts, const SweepThreads& threads,
               AfterRow&& afterRow) {
    assert(width >= 1 && width <= maxFrontierWidth && length >= 1);
    const FrontierTable table(width, threads.parallelFor);
    const std::size_t stateCount = table.stateCount();
    counts.resize(stateCount, width * length);
    counts.setOne(table.emptyState());
    const bool shared = threads.threadCount > 1;
    const auto pieceStates = threads.pieceStates != 0
                                 ? threads.pieceStates
                                 : static_cast<std::uint32_t>(std::max<std::size_t>(
                                       4096, stateCount / (4 * std::size_t{threads.threadCount})));
    // "((" joins add anywhere in their slice: small ones, so that it stays in cache.
    constexpr std::uint32_t joinSlice = 4096;
    std::vector<StepPieces> cutSteps;
    for (int column = 0; shared && column < table.steppedColumns(); ++column) {
        cutSteps.push_back(table.cutStep(column, pieceStates, joinSlice));
    }
    const std::size_t pieceCount = (stateCount + pieceStates - 1) / pieceStates;
    auto normalise = [&] {
        if (!shared) {
            if (counts.normalise(0, stateCount)) counts.widen(threads.parallelFor);
            return;
        }
        std::vector<char> wider(pieceCount, 0);
        threads.parallelFor(pieceCount, [&](std::size_t piece) {
            const std::size_t first = piece * pieceStates;
            wider[piece] = counts.normalise(first, std::min(stateCount, first + pieceStates));
        });
        if (std::find(wider.begin(), wider.end(), 1) != wider.end()) {
            counts.widen(threads.parallelFor);
        }
    };
    auto swapPairs = [&] {
        const StatePairs pairs = table.mirrorPairs();
        if (!shared) {
            counts.swapPairs(pairs);
            return;
        }
        const std::size_t pairsAPiece = std::max<std::size_t>(1, pieceStates / 2);
        threads.parallelFor((pairs.size() + pairsAPiece - 1) / pairsAPiece, [&](std::size_t piece) {
            const std::size_t first = piece * pairsAPiece;
            counts.swapPairs(pairs.subspan(first, std::min(pairsAPiece, pairs.size() - first)));
        });
    };
    const int stepsPerNormalising = counts.stepsBetweenNormalising(stateCount, width);
    int stepsSinceNormalising = 0;
    bool mirrored = false;
    auto visit = [&](int column, VertexExits exits) {
        if (stepsSinceNormalising++ == stepsPerNormalising) {
            normalise();
            stepsSinceNormalising = 1;
        }
        if ((column >= table.steppedColumns()) != mirrored) {
            swapPairs();
            mirrored = !mirrored;
        }
        const auto step = counts.step(mirrored ? VertexExits{exits.second, exits.first} : exits);
        const int tableColumn = mirrored ? width - 1 - column : column;
        if (!shared) {
            auto inPlace = step;
            table.visitStep(tableColumn, inPlace);
            return;
        }
        const StepPieces& pieces = cutSteps[tableColumn];
        step.closeCycle(pieces.closingState, table.cycleState());
        threads.parallelFor(pieces.moves.size(), [&](std::size_t piece) {
            for (const RunCall& call : pieces.moves[piece]) visitCall(call, step);
        });
        threads.parallelFor(pieces.innerJoins.size(), [&](std::size_t piece) {
            for (auto [from, to] : pieces.innerJoins[piece]) step.joinPaths(from, to, 1);
        });
        threads.parallelFor(pieces.outerJoins.size(), [&](std::size_t piece) {
            for (const RunCall& call : pieces.outerJoins[piece]) visitCall(call, step);
        });
    };
    afterRow(0, std::as_const(counts), table.cycleState());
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
        afterRow(row + 1, std::as_const(counts), table.cycleState());
    }
    return counts.result(table.cycleState());
}

// The sweep on one thread, with nothing to tell after a row.
template <StateCounts Counts>
auto countGridCycles(int width, int length, Counts counts) {
    return sweepGrid(width, length, counts, SweepThreads{},
                     [](int, const Counts&, std::uint32_t) {});
}
