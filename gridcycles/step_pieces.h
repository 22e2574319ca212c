// A vertex's step cut into pieces that several threads may run at once: three
// phases one after the other, after closeCycle on its own. Within a phase no two
// pieces write the same count, and none reads a count that another writes:
//   1. moves: every startPath and moveEnd, and the ")(" joins, each into the same
//      place of its prefix's "  " run that its piece's startPath has just read;
//      of the "  " runs, which the later phases add into, nothing else is touched;
//   2. "((" joins, a piece for a slice of one "  " run, holding the joins into it;
//   3. "))" joins, a piece for the range of states that its joins add into.
// Each piece's calls run in order. The transitions are the table's
// (FrontierTable::forEachPrefixStep); only the cut is made here. (Test
// StepPieces.makeTheWholeStepAndShareNoCountWithinAPhase.)
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "solver/frontier_table.h"

// One call of a step on a run of states.
struct RunCall {
    enum Kind : std::uint8_t { StartPath, MoveEnd, JoinPaths };
    Kind kind;
    RunMove run;
};

struct StepPieces {
    std::uint32_t closingState = noState;
    std::vector<std::vector<RunCall>> moves;
    // innerJoins[p]: the "((" joins of a piece, each of one state: from, to.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> innerJoins;
    std::vector<std::vector<RunCall>> outerJoins;
};

// The step of `column` cut into pieces of about `pieceStates` states each, the "(("
// joins by slices of `joinSlice` states that they add into.
// Precondition: column < table.unmirroredColumns(), pieceStates, joinSlice ≥ 1.
StepPieces cutStep(const FrontierTable& table, int column, std::uint32_t pieceStates,
                   std::uint32_t joinSlice);

template <StepVisitor Visitor>
void visitCall(const RunCall& call, Visitor& visitor) {
    const RunMove& run = call.run;
    switch (call.kind) {
        case RunCall::StartPath:
            visitor.startPath(run.from, run.to, run.n);
            break;
        case RunCall::MoveEnd:
            visitor.moveEnd(run.from, run.to, run.n);
            break;
        case RunCall::JoinPaths:
            visitor.joinPaths(run.from, run.to, run.n);
            break;
    }
}
