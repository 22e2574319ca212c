// The cut: runs sliced by states, "((" joins sorted by the slice they add into,
// "))" joins split where a range of states ends.
#include "gridcycles/step_pieces.h"

#include <algorithm>
#include <cassert>

namespace {

// Calls piece(at, n) for [0, length) in slices of at most `size`.
template <class Piece>
void forEachSlice(std::uint32_t length, std::uint32_t size, Piece piece) {
    for (std::uint32_t at = 0; at < length; at += std::min(size, length - at)) {
        piece(at, std::min(size, length - at));
    }
}

RunMove slice(const RunMove& run, std::uint32_t at, std::uint32_t n) {
    return {run.from + at, run.to + at, n};
}

}  // namespace

StepPieces cutStep(const FrontierTable& table, int column, std::uint32_t pieceStates,
                   std::uint32_t joinSlice) {
    assert(column < table.unmirroredColumns() && pieceStates >= 1 && joinSlice >= 1);
    StepPieces pieces;
    pieces.closingState = table.closingState(column);
    // The "))" joins by the range of states they add into: ranges of pieceStates.
    pieces.outerJoins.resize(table.stateCount() / pieceStates + 1);
    table.forEachPrefixStep(column, [&](const PrefixStep& words) {
        // The "  " run and the ")(" run have the same endings, the same length.
        forEachSlice(words.start.n, pieceStates, [&](std::uint32_t at, std::uint32_t n) {
            std::vector<RunCall>& piece = pieces.moves.emplace_back();
            piece.push_back({RunCall::StartPath, slice(words.start, at, n)});
            if (words.spanJoin.n > 0) {
                piece.push_back({RunCall::JoinPaths, slice(words.spanJoin, at, n)});
            }
        });
        for (const RunMove& move : {words.firstMove, words.secondMove}) {
            forEachSlice(move.n, pieceStates, [&](std::uint32_t at, std::uint32_t n) {
                pieces.moves.push_back({{RunCall::MoveEnd, slice(move, at, n)}});
            });
        }
        // "((": a piece for each slice of the "  " run, holding the joins into it.
        if (!words.innerTargets.empty()) {
            const std::size_t first = pieces.innerJoins.size();
            pieces.innerJoins.resize(first + (words.start.n + joinSlice - 1) / joinSlice);
            for (std::uint32_t i = 0; i < words.innerTargets.size(); ++i) {
                const std::uint32_t target = words.innerTargets[i];
                pieces.innerJoins[first + target / joinSlice].emplace_back(
                    words.innerFrom + i, words.start.from + target);
            }
        }
        // Cut where a range of states ends, so that each part adds into one range.
        const RunMove& join = words.outerJoin;
        for (std::uint32_t at = 0; at < join.n;) {
            const std::uint32_t to = join.to + at;
            const std::uint32_t n = std::min(join.n - at, pieceStates - to % pieceStates);
            pieces.outerJoins[to / pieceStates].push_back({RunCall::JoinPaths, slice(join, at, n)});
            at += n;
        }
    });
    std::erase_if(pieces.innerJoins, [](const auto& joins) { return joins.empty(); });
    std::erase_if(pieces.outerJoins, [](const auto& joins) { return joins.empty(); });
    return pieces;
}
