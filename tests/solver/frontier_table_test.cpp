// The frontier table: its states are the bracket words and their mirrors pair them
// up, and every step it drives can update counts in place within the bound that
// normalising relies on.
#include "solver/frontier_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "solver/state_counts.h"
#include "solver/step_replay.h"

namespace {

TEST(FrontierTable, mirrorsEveryWordOfTheFrontier) {
    const std::size_t motzkin[] = {1, 1, 2, 4, 9, 21, 51, 127, 323, 835, 2188, 5798};
    for (int width = 1; width <= 10; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        const FrontierTable table(width);
        const int slots = width + 1;
        ASSERT_EQ(table.stateCount(), motzkin[slots] + 1);
        // Read backwards with every bracket turned, which is the same as reading
        // the word backwards with the slot codes of ( and ) exchanged.
        auto mirrorOf = [slots](std::uint64_t word) {
            std::uint64_t mirror = 0;
            for (int slot = 0; slot < slots; ++slot) {
                const auto code = static_cast<int>(slotAt(word, slot));
                mirror =
                    withSlot(mirror, slots - 1 - slot, static_cast<Slot>(code == 0 ? 0 : 3 - code));
            }
            return mirror;
        };
        std::vector<std::uint32_t> partner(motzkin[slots]);
        for (std::uint32_t state = 0; state < partner.size(); ++state) partner[state] = state;
        for (auto [state, other] : table.mirrorPairs()) {
            ASSERT_LT(state, other);
            ASSERT_EQ(partner[state], state) << "state " << state << " in two pairs";
            ASSERT_EQ(partner[other], other) << "state " << other << " in two pairs";
            partner[state] = other;
            partner[other] = state;
        }
        for (std::uint32_t state = 0; state < partner.size(); ++state) {
            ASSERT_EQ(table.ranking().unrank(partner[state]),
                      mirrorOf(table.ranking().unrank(state)));
        }
    }
}

// Up to width 10 here; the wider ones, seconds in all, with the slow tests.
TEST(FrontierTable, ordersEveryStepForAnInPlaceUpdate) { replayEveryStep(1, 10); }

// Which piece of a phase touched each state: a state that one piece writes no
// other piece may read or write.
class PhaseOwners {
public:
    explicit PhaseOwners(std::size_t stateCount)
        : reader(stateCount, none), writer(stateCount, none) {}

    void startPiece(int piece) { current = piece; }
    void closeCycle(std::uint32_t, std::uint32_t) { ADD_FAILURE() << "a piece closes a cycle"; }
    void startPath(std::uint32_t empty, std::uint32_t started, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            read(empty + i);
            write(started + i);
        }
    }
    void moveEnd(std::uint32_t inFirst, std::uint32_t inSecond, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            write(inFirst + i);
            write(inSecond + i);
        }
    }
    void joinPaths(std::uint32_t joined, std::uint32_t after, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            write(joined + i);
            write(after + i);
        }
    }

private:
    static constexpr int none = -1;
    static constexpr int several = -2;

    void read(std::uint32_t state) {
        reader[state] = reader[state] == none || reader[state] == current ? current : several;
        check(state);
    }
    // A write is a read too: the count's old value goes into the new one.
    void write(std::uint32_t state) {
        if (writer[state] != none && writer[state] != current) {
            ADD_FAILURE() << "state " << state << " written by pieces " << writer[state] << " and "
                          << current;
        }
        writer[state] = current;
        read(state);
    }
    void check(std::uint32_t state) {
        if (writer[state] != none && reader[state] != writer[state]) {
            ADD_FAILURE() << "state " << state << " written by piece " << writer[state]
                          << " and read by another";
        }
    }

    std::vector<int> reader, writer;
    int current = none;
};

template <class Visitor>
void runPieces(const std::vector<std::vector<RunCall>>& pieces, Visitor& visitor) {
    for (const auto& piece : pieces) {
        for (const RunCall& call : piece) visitCall(call, visitor);
    }
}

// Cut small, so that runs and slices break at many places: the pieces, phase after
// phase, do what the whole step does to arbitrary counts, and the pieces of a
// phase touch no count in common.
TEST(FrontierTable, cutsEveryStepIntoPiecesThatMakeTheWholeStepAndShareNoCount) {
    std::mt19937_64 random(20261223);
    for (int width = 1; width <= 10; ++width) {
        const FrontierTable table(width);
        for (int column = 0; column < table.steppedColumns(); ++column) {
            for (auto [pieceStates, joinSlice] : {std::pair{1u, 1u}, {5u, 3u}, {64u, 4096u}}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", column " +
                             std::to_string(column) + ", pieces of " + std::to_string(pieceStates) +
                             ", slices of " + std::to_string(joinSlice));
                const StepPieces pieces = table.cutStep(column, pieceStates, joinSlice);
                std::vector<std::uint64_t> whole(table.stateCount());
                for (std::uint64_t& count : whole) count = random() % 1000;
                std::vector<std::uint64_t> cut = whole;
                const std::uint64_t all = ~std::uint64_t{0};
                CountsStep<OneWord> wholeStep{whole.data(), {}, all, all, all};
                table.visitStep(column, wholeStep);
                const CountsStep<OneWord> cutStep{cut.data(), {}, all, all, all};
                cutStep.closeCycle(pieces.closingState, table.cycleState());
                runPieces(pieces.moves, cutStep);
                for (const auto& piece : pieces.innerJoins) {
                    for (auto [from, to] : piece) cutStep.joinPaths(from, to, 1);
                }
                runPieces(pieces.outerJoins, cutStep);
                ASSERT_EQ(cut, whole);

                PhaseOwners moves(table.stateCount());
                for (std::size_t piece = 0; piece < pieces.moves.size(); ++piece) {
                    moves.startPiece(static_cast<int>(piece));
                    for (const RunCall& call : pieces.moves[piece]) visitCall(call, moves);
                }
                PhaseOwners innerJoins(table.stateCount());
                for (std::size_t piece = 0; piece < pieces.innerJoins.size(); ++piece) {
                    innerJoins.startPiece(static_cast<int>(piece));
                    for (auto [from, to] : pieces.innerJoins[piece])
                        innerJoins.joinPaths(from, to, 1);
                }
                PhaseOwners outerJoins(table.stateCount());
                for (std::size_t piece = 0; piece < pieces.outerJoins.size(); ++piece) {
                    outerJoins.startPiece(static_cast<int>(piece));
                    for (const RunCall& call : pieces.outerJoins[piece])
                        visitCall(call, outerJoins);
                }
            }
        }
    }
}

}  // namespace
