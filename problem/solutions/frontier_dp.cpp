// A contestant's frontier DP, vertex by vertex with a hash map of bracket states,
// built once right and once per classic mistake, MISTAKE_<name> defined. Each
// mistake is one preprocessor choice, so that the variants differ in nothing else:
//   zero_remainder  a remainder of 0 is printed as 0, not as K
//   vertex_count    the grid taken as a × b vertices instead of (a + 1) × (b + 1)
//   int32_sums      residues added in 32-bit signed arithmetic, which wraps past 2^31
//   reduce_at_end   counts kept in 64 bits and reduced only at the end
//   narrow_table    a frontier table of 8 columns: a ninth column is never counted
//   short_table     a table of 100 rows: the 101st row is never counted
//   line_crash      a single row or column crashes (reads past a neighbour list)
// Plugs: 2 bits a frontier position, 1 '(' and 2 ')'. Position j is the edge
// entering the current vertex from the left, j + 1 the edge entering it from above.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "problem/solutions/solution_io.h"

namespace {

using State = std::uint64_t;

#if defined(MISTAKE_reduce_at_end)
using Count = std::uint64_t;
Count add(Count x, Count y, Count) { return x + y; }
#elif defined(MISTAKE_int32_sums)
using Count = std::int32_t;
Count add(Count x, Count y, Count modulus) {
    // What `int` does on the usual machines, without the undefined behaviour.
    return static_cast<Count>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y)) %
           modulus;
}
#else
using Count = std::uint64_t;
Count add(Count x, Count y, Count modulus) { return (x + y) % modulus; }
#endif

int plugAt(State state, int position) { return static_cast<int>((state >> (2 * position)) & 3); }

State withPlug(State state, int position, int plug) {
    return (state & ~(State{3} << (2 * position))) | (static_cast<State>(plug) << (2 * position));
}

// The position of the bracket that pairs with the one at `position`.
int partner(State state, int position) {
    const int step = plugAt(state, position) == 1 ? 1 : -1;
    for (int depth = 0, at = position;; at += step) {
        const int plug = plugAt(state, at);
        if (plug == 1) depth += step;
        if (plug == 2) depth -= step;
        if (depth == 0) return at;
    }
}

Count countCycles(int rowCount, int columnCount, Count modulus) {
#if defined(MISTAKE_narrow_table)
    if (columnCount > 8) columnCount = 8;
#endif
#if defined(MISTAKE_short_table)
    if (rowCount > 100) rowCount = 100;
#endif
#if defined(MISTAKE_line_crash)
    if (rowCount == 1 || columnCount == 1) {
        const std::vector<int> neighbours;
        return static_cast<Count>(neighbours.at(0));  // throws: no neighbour at all
    }
#endif
    std::unordered_map<State, Count> counts{{0, 1}};
    Count cycles = 0;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const bool down = row + 1 < rowCount;
            const bool right = column + 1 < columnCount;
            std::unordered_map<State, Count> next;
            auto put = [&](State state, Count count) {
                next[state] = add(next[state], count, modulus);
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
                    if (rest == 0) cycles = add(cycles, count, modulus);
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
        std::unordered_map<State, Count> shifted;
        for (const auto& [state, count] : counts) shifted[state << 2] = count;
        counts = std::move(shifted);
    }
    return cycles;
}

}  // namespace

int main() {
    SolutionInput input;
    if (!readSolutionInput(input)) return 1;
#if defined(MISTAKE_vertex_count)
    const int rowCount = static_cast<int>(input.a), columnCount = static_cast<int>(input.b);
#else
    const int rowCount = static_cast<int>(input.a + 1);
    const int columnCount = static_cast<int>(input.b + 1);
#endif
    const Count modulus = static_cast<Count>(input.k);
    const long long remainder =
        static_cast<long long>(countCycles(rowCount, columnCount, modulus) % modulus);
#if defined(MISTAKE_zero_remainder)
    return writeSolutionAnswer(remainder);
#else
    return writeSolutionAnswer(remainder == 0 ? input.k : remainder);
#endif
}
