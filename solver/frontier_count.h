// Counts the simple cycles of a grid graph by sweeping a frontier across it,
// vertex by vertex along the shorter side. The frontier has width + 1 edge slots;
// an open path has two ends in it, and since paths in the plane cannot cross, the
// pairing of ends is a bracket word ('(' first end, ')' second end) of 2 bits a
// slot. Every vertex gets degree 0 or 2, and a cycle is counted when the two ends
// of one path meet while no other end is open. States: the Motzkin words of length
// width + 1 (2,188 at width 9). Time O(vertices × states), memory O(width × states).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

// Widest frontier the counter takes: width + 1 slots of 2 bits fill a 64-bit word.
inline constexpr int maxFrontierWidth = 31;

// One move of a vertex: the count of state `from` also counts for state `to`.
struct Move {
    std::uint32_t from;
    std::uint32_t to;
};
// The moves of one vertex in increasing order of `from`: one or two for a state,
// none for a dead end.
using FrontierStep = std::vector<Move>;

// Every state of a frontier `width` cells wide, and the moves of each vertex of a row.
struct FrontierTable {
    int width = 0;
    // Bracket words in increasing order; the state index of a word is its position.
    std::vector<std::uint64_t> words;
    std::uint32_t emptyState = 0;
    std::uint32_t cycleState = 0;  // absorbing: a cycle has closed
    std::vector<FrontierStep> innerRow;  // per column, a row with another row below it
    std::vector<FrontierStep> lastRow;   // per column, the bottom row

    std::size_t stateCount() const { return words.size() + 1; }
};

// Precondition: 1 ≤ width ≤ maxFrontierWidth, and 3^(width + 1) words of memory.
FrontierTable buildFrontierTable(int width);

// The number of simple cycles of the grid of rowCount × columnCount vertices.
// `Column` holds one count per state: resize(stateCount), setOne(state),
// advance(step, next) making each count of next the sum over the moves into it,
// and result(state). Preconditions: both counts ≥ 1, the smaller ≤ maxFrontierWidth.
template <class Column>
auto countGridCycles(int rowCount, int columnCount, Column current) {
    assert(rowCount >= 1 && columnCount >= 1);
    // A grid and its transpose have the same cycles; the narrow frontier is cheaper.
    const int width = std::min(rowCount, columnCount);
    const int length = std::max(rowCount, columnCount);
    const FrontierTable table = buildFrontierTable(width);

    current.resize(table.stateCount());
    current.setOne(table.emptyState);
    Column next = current;
    for (int row = 0; row < length; ++row) {
        for (const FrontierStep& step : row + 1 < length ? table.innerRow : table.lastRow) {
            current.advance(step, next);
            std::swap(current, next);
        }
    }
    return current.result(table.cycleState);
}
