// The states of a frontier `width` vertices wide and what a vertex at each column
// does to them. The frontier has width + 1 edge slots; an open path has two ends in
// it, paired like brackets (solver/bracket_word.h). The states are the bracket
// (Motzkin) words of width + 1 slots, 18,199,284 at width 18 and 142,547,559 at
// width 20, indexed by their rank (solver/word_ranking.h), and one more state for
// the cycles; a vertex's transitions are runs of consecutive states, computed as it
// is visited instead of stored, in one pass or cut into pieces for several threads.
// Memory O(states) for the mirror pairs, O(width · prefixes) for the runs.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "solver/bracket_word.h"
#include "solver/word_ranking.h"

// Widest frontier the table takes: 21 slots of 2 bits, and ranks below 2^32.
inline constexpr int maxFrontierWidth = 20;

// Runs piece(0) … piece(count − 1), in any order and at once where it can, and
// returns when all are done; the table is built with one.
using ParallelFor =
    std::function<void(std::size_t count, const std::function<void(std::size_t)>& piece)>;

// The ParallelFor of one thread: every piece in order.
inline void inOrder(std::size_t count, const std::function<void(std::size_t)>& piece) {
    for (std::size_t i = 0; i < count; ++i) piece(i);
}

// Marks a state index that names no state.
inline constexpr std::uint32_t noState = UINT32_MAX;

// What a step tells the counts, over runs of n consecutive states (see visitStep).
template <class Visitor>
concept StepVisitor = requires(Visitor& visitor, std::uint32_t state, std::uint32_t n) {
    visitor.closeCycle(state, state);
    visitor.startPath(state, state, n);
    visitor.moveEnd(state, state, n);
    visitor.joinPaths(state, state, n);
};

// One call of a step on a run of states, as visitStep makes it.
struct RunCall {
    enum Kind : std::uint8_t { StartPath, MoveEnd, JoinPaths };
    Kind kind;
    std::uint32_t from;
    std::uint32_t to;
    std::uint32_t n;
};

// A vertex's step cut into pieces that several threads may run at once: three
// phases one after the other, after closeCycle on its own. Within a phase no two
// pieces write the same count, and none reads a count that another writes:
//   1. moves: every startPath and moveEnd, and the ")(" joins, each into the same
//      place of its prefix's "  " run that its piece's startPath has just read;
//      of the "  " runs, which the later phases add into, nothing else is touched;
//   2. "((" joins, a piece for a slice of one "  " run, holding the joins into it;
//   3. "))" joins, a piece for the range of states that its joins add into.
// Each piece's calls run in order. (Test FrontierTable.
// cutsEveryStepIntoPiecesThatMakeTheWholeStepAndShareNoCount.)
struct StepPieces {
    std::uint32_t closingState = noState;
    std::vector<std::vector<RunCall>> moves;
    // innerJoins[p]: the "((" joins of a piece, each of one state: from, to.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> innerJoins;
    std::vector<std::vector<RunCall>> outerJoins;
};

class FrontierTable {
public:
    // Precondition: 1 ≤ width ≤ maxFrontierWidth.
    explicit FrontierTable(int width, const ParallelFor& parallelFor = inOrder);

    // The state index of a bracket word is its rank; one more state holds the cycles.
    std::uint32_t emptyState() const { return 0; }
    std::uint32_t cycleState() const { return wordRanking.wordCount(); }
    std::size_t stateCount() const { return std::size_t{wordRanking.wordCount()} + 1; }
    const WordRanking& ranking() const { return wordRanking; }

    // Columns [0, steppedColumns()) have runs. A vertex further right is visited
    // in the mirror frame, where the grid is seen from behind: a word read from
    // its last slot to its first with every bracket turned, which is again a
    // bracket word, so the vertex is one at column width − 1 − column there, with
    // its two slots swapped. Steps then always see short prefixes: long runs.
    int steppedColumns() const { return (width + 1) / 2; }
    // Each state and the state of its mirrored word, the smaller first, for every
    // word that is not its own mirror. Mirroring twice gives the word back, so the
    // mirror frame's counts are the others swapped in these pairs.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& mirrorPairs() const {
        return mirrors;
    }

    // The transitions of a vertex at `column`, which sees the slots `column` and
    // column + 1 and puts its outgoing edges back into the same two slots, as
    // calls on `visitor` over runs of n consecutive states:
    //   closeCycle(c, y)      c is the word "()" at the vertex and nothing else: its
    //                         path closes, into the cycle state y; called first, once
    //   startPath(e, s, n)    e has both slots empty, s is e with a new path "()"
    //                         there; every word with "()" at the vertex is in one s
    //   moveEnd(f, s, n)      f has one end in the first slot, s is f with it moved
    //                         to the second: either may continue into either slot
    //   joinPaths(j, a, n)    j's two ends at the vertex join two paths; a is the
    //                         word after it, both slots empty, already started from
    // In-place order, so that the counts can be updated where they lie:
    //   1. No call reads a count that an earlier call of the step wrote.
    //   2. joinPaths adds only into counts that no other call assigns.
    //   (Both: test FrontierTable.ordersEveryStepForAnInPlaceUpdate.)
    // Precondition: column < steppedColumns().
    template <StepVisitor Visitor>
    void visitStep(int column, Visitor& visitor) const;

    // The step of `column` cut into pieces of about `pieceStates` states each, the
    // "((" joins by slices of `joinSlice` states that they add into.
    // Precondition: column < steppedColumns().
    StepPieces cutStep(int column, std::uint32_t pieceStates, std::uint32_t joinSlice) const;

private:
    // The nine runs of a vertex's two slots in the words of one prefix, in rank
    // order (see visitStep).
    enum Run {
        EmptyEmpty,
        EmptyOpening,
        EmptyClosing,
        OpeningEmpty,
        OpeningOpening,
        OpeningClosing,
        ClosingEmpty,
        ClosingOpening,
        ClosingClosing,
        RunCount
    };
    // The words of one prefix at one column.
    struct Prefix {
        std::uint32_t outerJoin;  // where the "))" run goes: the start of another prefix
        std::uint8_t depth;       // brackets open before the vertex
    };
    // The runs of the vertex at one column, for every prefix.
    struct ColumnRuns {
        std::uint32_t closingState = noState;
        std::vector<Prefix> prefixes;  // in rank order
        // runStarts[depth][run]: where a run starts in the words of a prefix;
        // [depth][RunCount]: how many words the prefix has.
        std::vector<std::array<std::uint32_t, RunCount + 1>> runStarts;
        // innerJoins[depth][i]: where the i-th word of a "((" run goes in the
        // empty run of its prefix.
        std::vector<std::vector<std::uint32_t>> innerJoins;
    };

    // From every word in rank order.
    ColumnRuns describeColumn(int column, const std::uint64_t* words) const;
    // The "((" targets at `column` of the `count` words `joining` lists.
    void findInnerJoins(int column, const std::uint64_t* joining, std::uint32_t* targets,
                        std::uint32_t count) const;

    int width;
    WordRanking wordRanking;
    std::vector<ColumnRuns> runs;  // by column
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mirrors;
};

// The words that share the slots before a vertex (a prefix) have consecutive
// ranks, in nine runs by the vertex's two slots: "  ", " (", " )", "( ", "((",
// "()", ") ", ")(", "))". Each run holds every ending of the words after the
// two slots from the depth there, in the same order, so runs of equal depth map
// onto each other state by state: a started, moved or ")("-joined word is the
// state at the same place in another run of its prefix, and a "))"-joined one
// (whose change lies in the prefix) at the same place in the empty run of another
// prefix. Only "((" changes a bracket after the vertex; where each of its words
// goes depends on the ending alone and is looked up. A "((" target lies in its own
// prefix, before the source; a "))" target in a later prefix, whose empty run the
// first pass starts from only later: "))" joins take a second pass.
template <StepVisitor Visitor>
void FrontierTable::visitStep(int column, Visitor& visitor) const {
    assert(column < steppedColumns());
    const ColumnRuns& step = runs[column];
    assert(step.closingState != noState);
    visitor.closeCycle(step.closingState, cycleState());
    std::uint32_t prefixStart = 0;
    for (const Prefix& prefix : step.prefixes) {
        const auto& starts = step.runStarts[prefix.depth];
        auto start = [&](Run run) { return prefixStart + starts[run]; };
        auto length = [&](Run run) { return starts[run + 1] - starts[run]; };
        visitor.startPath(start(EmptyEmpty), start(OpeningClosing), length(EmptyEmpty));
        visitor.moveEnd(start(OpeningEmpty), start(EmptyOpening), length(OpeningEmpty));
        visitor.moveEnd(start(ClosingEmpty), start(EmptyClosing), length(ClosingEmpty));
        // ")(": the two far ends already pair up.
        visitor.joinPaths(start(ClosingOpening), start(EmptyEmpty), length(ClosingOpening));
        // "((": the inner path's far end now pairs with the outer one's.
        if (length(OpeningOpening) > 0) {
            const std::uint32_t* const target = step.innerJoins[prefix.depth].data();
            for (std::uint32_t i = 0; i < length(OpeningOpening); ++i) {
                visitor.joinPaths(start(OpeningOpening) + i, start(EmptyEmpty) + target[i], 1);
            }
        }
        prefixStart += starts[RunCount];
    }
    // "))": the outer path's far end, the innermost bracket open before the
    // vertex, now pairs with the inner one's and becomes a Closing.
    prefixStart = 0;
    for (const Prefix& prefix : step.prefixes) {
        const auto& starts = step.runStarts[prefix.depth];
        const std::uint32_t closingPairs = starts[RunCount] - starts[ClosingClosing];
        if (closingPairs > 0) {
            visitor.joinPaths(prefixStart + starts[ClosingClosing], prefix.outerJoin, closingPairs);
        }
        prefixStart += starts[RunCount];
    }
}

// One call of a cut step.
template <StepVisitor Visitor>
void visitCall(const RunCall& call, Visitor& visitor) {
    switch (call.kind) {
        case RunCall::StartPath:
            visitor.startPath(call.from, call.to, call.n);
            break;
        case RunCall::MoveEnd:
            visitor.moveEnd(call.from, call.to, call.n);
            break;
        case RunCall::JoinPaths:
            visitor.joinPaths(call.from, call.to, call.n);
            break;
    }
}
