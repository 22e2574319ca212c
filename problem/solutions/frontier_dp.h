// A contestant's frontier DP, vertex by vertex with a hash map of bracket states,
// right (frontier_dp.cpp) or with one classic mistake, each a solution file of its
// own that names it (zero_remainder.cpp, …). A mistake is one compile-time choice,
// so that the solutions differ in nothing else.
// Plugs: 2 bits a frontier position, 1 '(' and 2 ')'. Position j is the edge
// entering the current vertex from the left, j + 1 the edge entering it from above.
#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "problem/solutions/solution_io.h"

enum class Mistake {
    None,
    ZeroRemainder,  // a remainder of 0 is printed as 0, not as K
    VertexCount,    // the grid taken as a × b vertices instead of (a + 1) × (b + 1)
    Int32Sums,      // residues added in 32-bit signed arithmetic, which wraps past 2^31
    ReduceAtEnd,    // counts kept in 64 bits and reduced only at the end
    NarrowTable,    // a frontier table of 8 columns: a ninth column is never counted
    ShortTable,     // a table of 100 rows: the 101st row is never counted
    LineCrash,      // a single row or column crashes (reads past a neighbour list)
};

namespace frontier_dp {

using State = std::uint64_t;

template <Mistake mistake>
using Count = std::conditional_t<mistake == Mistake::Int32Sums, std::int32_t, std::uint64_t>;

template <Mistake mistake>
Count<mistake> add(Count<mistake> x, Count<mistake> y, Count<mistake> modulus) {
    if constexpr (mistake == Mistake::ReduceAtEnd) {
        return x + y;
    } else if constexpr (mistake == Mistake::Int32Sums) {
        // What `int` does on the usual machines, without the undefined behaviour.
        return static_cast<Count<mistake>>(static_cast<std::uint32_t>(x) +
                                           static_cast<std::uint32_t>(y)) %
               modulus;
    } else {
        return (x + y) % modulus;
    }
}

inline int plugAt(State state, int position) {
    return static_cast<int>((state >> (2 * position)) & 3);
}

inline State withPlug(State state, int position, int plug) {
    return (state & ~(State{3} << (2 * position))) | (static_cast<State>(plug) << (2 * position));
}

// The position of the bracket that pairs with the one at `position`.
inline int partner(State state, int position) {
    const int step = plugAt(state, position) == 1 ? 1 : -1;
    for (int depth = 0, at = position;; at += step) {
        const int plug = plugAt(state, at);
        if (plug == 1) depth += step;
        if (plug == 2) depth -= step;
        if (depth == 0) return at;
    }
}

template <Mistake mistake>
Count<mistake> countCycles(int rowCount, int columnCount, Count<mistake> modulus) {
    using Counted = Count<mistake>;
    if constexpr (mistake == Mistake::NarrowTable) {
        if (columnCount > 8) columnCount = 8;
    }
    if constexpr (mistake == Mistake::ShortTable) {
        if (rowCount > 100) rowCount = 100;
    }
    if constexpr (mistake == Mistake::LineCrash) {
        if (rowCount == 1 || columnCount == 1) {
            const std::vector<int> neighbours;
            return static_cast<Counted>(neighbours.at(0));  // throws: no neighbour at all
        }
    }
    std::unordered_map<State, Counted> counts{{0, 1}};
    Counted cycles = 0;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const bool down = row + 1 < rowCount;
            const bool right = column + 1 < columnCount;
            std::unordered_map<State, Counted> next;
            auto put = [&](State state, Counted count) {
                next[state] = add<mistake>(next[state], count, modulus);
            };
            for (const auto& [state, count] : counts) {
                const int left = plugAt(state, column);
                const int up = plugAt(state, column + 1);
                const State rest = withPlug(withPlug(state, column, 0), column + 1, 0);
                if (left == 0 && up == 0) {
                    put(state, count);
                    if (down && right)
                        put(withPlug(withPlug(rest, column, 1), column + 1, 2), count);
                } else if (left == 0 || up == 0) {
                    const int plug = left + up;
                    if (down) put(withPlug(rest, column, plug), count);
                    if (right) put(withPlug(rest, column + 1, plug), count);
                } else if (left == 1 && up == 2) {
                    if (rest == 0) cycles = add<mistake>(cycles, count, modulus);
                } else if (left == 1 && up == 1) {
                    put(withPlug(rest, partner(state, column + 1), 1), count);
                } else if (left == 2 && up == 2) {
                    put(withPlug(rest, partner(state, column), 2), count);
                } else {
                    put(rest, count);
                }
            }
            counts = std::move(next);
        }
        // The right edge of the row is empty; the next row starts with no left edge.
        std::unordered_map<State, Counted> shifted;
        for (const auto& [state, count] : counts) shifted[state << 2] = count;
        counts = std::move(shifted);
    }
    return cycles;
}

}  // namespace frontier_dp

// The whole solution: reads the input, counts, writes the answer; the exit status.
template <Mistake mistake>
int solveByFrontierDp() {
    SolutionInput input;
    if (!readSolutionInput(input)) return 1;
    const bool asVertices = mistake == Mistake::VertexCount;
    const int rowCount = static_cast<int>(asVertices ? input.a : input.a + 1);
    const int columnCount = static_cast<int>(asVertices ? input.b : input.b + 1);
    const auto modulus = static_cast<frontier_dp::Count<mistake>>(input.k);
    const long long remainder = static_cast<long long>(
        frontier_dp::countCycles<mistake>(rowCount, columnCount, modulus) % modulus);
    if (mistake == Mistake::ZeroRemainder) return writeSolutionAnswer(remainder);
    return writeSolutionAnswer(remainder == 0 ? input.k : remainder);
}
