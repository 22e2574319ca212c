// The table's construction: every word listed once in rank order, each column's
// runs described from them, every "((" word's target and every word's mirror
// ranked, in pieces that may run at once. O(states × slots). And a step cut into
// pieces.
#include "solver/frontier_table.h"

#include <algorithm>
#include <memory>

namespace {

// Calls found(word, open) for every filling of slots [slot, end) on top of `word`,
// which has `depth` brackets open before `slot`, that leaves `open` ≤ `mostOpen`
// brackets open after `end`, in rank order; returns `found` as it is then. With
// end the last slot and mostOpen 0: every balanced word.
template <class Found>
Found listWords(int slot, int end, int depth, int mostOpen, std::uint64_t word, Found found) {
    if (depth > mostOpen + (end - slot)) return found;
    if (slot == end) {
        found(word, depth);
        return found;
    }
    found = listWords(slot + 1, end, depth, mostOpen, word, found);
    found =
        listWords(slot + 1, end, depth + 1, mostOpen, withSlot(word, slot, Slot::Opening), found);
    if (depth > 0) {
        found = listWords(slot + 1, end, depth - 1, mostOpen, withSlot(word, slot, Slot::Closing),
                          found);
    }
    return found;
}

// Writes the words it is given one after the other.
struct WordWriter {
    std::uint64_t* out;
    void operator()(std::uint64_t word, int /*open*/) { *out++ = word; }
};

// Keeps the prefixes it is given, with their open brackets.
struct PrefixList {
    std::vector<std::pair<std::uint64_t, int>>* prefixes;
    void operator()(std::uint64_t prefix, int open) const { prefixes->emplace_back(prefix, open); }
};

// Pieces of the construction: ranges of about this many words.
constexpr std::uint32_t wordsAPiece = 1 << 16;

// [first, end) cut into pieces of at most `size`.
template <class Piece>
void forEachSlice(std::uint32_t first, std::uint32_t end, std::uint32_t size, Piece piece) {
    for (std::uint32_t at = first; at < end; at += std::min(size, end - at)) {
        piece(at, std::min(size, end - at));
    }
}

}  // namespace

FrontierTable::FrontierTable(int frontierWidth, const ParallelFor& parallelFor)
    : width(frontierWidth), wordRanking(frontierWidth + 1) {
    assert(width >= 1 && width <= maxFrontierWidth);
    const int slots = width + 1;
    const std::uint32_t wordCount = wordRanking.wordCount();
    // Listed a piece a prefix of the first slots: its words are consecutive ranks.
    const auto words = std::make_unique_for_overwrite<std::uint64_t[]>(wordCount);
    const int prefixSlots = std::min(slots, 8);
    std::vector<std::pair<std::uint64_t, int>> prefixes;
    listWords(0, prefixSlots, 0, slots - prefixSlots, 0, PrefixList{&prefixes});
    parallelFor(prefixes.size(), [&](std::size_t i) {
        const auto [prefix, open] = prefixes[i];
        const WordWriter first{words.get() + wordRanking.prefixWeight(prefix, prefixSlots)};
        listWords(prefixSlots, slots, open, 0, prefix, first);
    });

    // The "((" targets in pieces of a column, a depth and a slice of the run.
    struct Slice {
        int column;
        std::uint32_t* targets;
        std::uint32_t first, count;  // the slice's "((" words: ranks first …
    };
    std::vector<Slice> slices;
    for (int column = 0; column < steppedColumns(); ++column) {
        runs.push_back(describeColumn(column, words.get()));
        ColumnRuns& step = runs.back();
        for (int depth = 0; depth <= column; ++depth) {
            // The endings of the "((" run are those of the words E…E (…(( with
            // depth + 2 brackets open before them.
            std::uint64_t prefix = 0;
            for (int slot = column - depth; slot <= column + 1; ++slot) {
                prefix = withSlot(prefix, slot, Slot::Opening);
            }
            const std::uint32_t first = wordRanking.prefixWeight(prefix, column + 2);
            const auto& starts = step.runStarts[depth];
            std::vector<std::uint32_t>& targets = step.innerJoins[depth];
            targets.resize(starts[OpeningClosing] - starts[OpeningOpening]);
            forEachSlice(0, static_cast<std::uint32_t>(targets.size()), wordsAPiece,
                         [&](std::uint32_t at, std::uint32_t count) {
                             slices.push_back({column, targets.data() + at, first + at, count});
                         });
        }
    }
    parallelFor(slices.size(), [&](std::size_t i) {
        const Slice& slice = slices[i];
        findInnerJoins(slice.column, words.get() + slice.first, slice.targets, slice.count);
    });

    // Each word's mirror, ranked, a slice of words a piece; then the pairs in order.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> pairs(
        (wordCount + wordsAPiece - 1) / wordsAPiece);
    parallelFor(pairs.size(), [&](std::size_t piece) {
        const auto first = static_cast<std::uint32_t>(piece * wordsAPiece);
        const std::uint32_t end = std::min(wordCount, first + wordsAPiece);
        for (std::uint32_t state = first; state < end; ++state) {
            const std::uint64_t word = words[state];
            std::uint64_t mirror = 0;
            for (int slot = 0; slot < slots; ++slot) {
                const Slot symbol = slotAt(word, slot);
                const Slot turned = symbol == Slot::Opening   ? Slot::Closing
                                    : symbol == Slot::Closing ? Slot::Opening
                                                              : Slot::Empty;
                mirror = withSlot(mirror, slots - 1 - slot, turned);
            }
            const std::uint32_t mirrorState = wordRanking.rank(mirror);
            if (state < mirrorState) pairs[piece].emplace_back(state, mirrorState);
        }
    });
    mirrors.reserve(wordCount / 2);  // a pair a word, or none for a palindrome
    for (const auto& piece : pairs) mirrors.insert(mirrors.end(), piece.begin(), piece.end());
}

void FrontierTable::findInnerJoins(int column, const std::uint64_t* joining, std::uint32_t* targets,
                                   std::uint32_t count) const {
    // Their targets' endings are ranked after E…E (…( with `depth` open.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t word = joining[i];
        const std::uint64_t after =
            withSlot(withSlot(withSlot(word, column, Slot::Empty), column + 1, Slot::Empty),
                     partnerOf(word, column + 1), Slot::Opening);
        targets[i] = wordRanking.rank(after) - wordRanking.prefixWeight(after, column + 2);
    }
}

FrontierTable::ColumnRuns FrontierTable::describeColumn(int column,
                                                        const std::uint64_t* words) const {
    ColumnRuns step;
    step.closingState =
        wordRanking.rank(withSlot(withSlot(0, column, Slot::Opening), column + 1, Slot::Closing));
    const int slotsAfter = width - column - 1;  // after the vertex's two
    for (int depth = 0; depth <= column; ++depth) {
        // A run holds the endings from the depth after the vertex's two slots.
        const int depthAfter[RunCount] = {depth, depth + 1, depth - 1, depth + 1, depth + 2,
                                          depth, depth - 1, depth,     depth - 2};
        std::array<std::uint32_t, RunCount + 1> starts{};
        for (int run = 0; run < RunCount; ++run) {
            // ")(" needs a bracket open before the vertex, though it keeps the depth.
            const bool possible = run != ClosingOpening || depth > 0;
            starts[run + 1] =
                starts[run] + (possible ? wordRanking.completions(slotsAfter, depthAfter[run]) : 0);
        }
        step.runStarts.push_back(starts);
    }
    step.innerJoins.resize(step.runStarts.size());

    for (std::uint32_t start = 0; start < wordRanking.wordCount();) {
        // The slots of the brackets open before the vertex, innermost last.
        const std::uint64_t word = words[start];
        std::array<int, maxFrontierWidth + 1> opens{};
        int depth = 0;
        for (int slot = 0; slot < column; ++slot) {
            const Slot symbol = slotAt(word, slot);
            if (symbol == Slot::Opening) opens[depth++] = slot;
            if (symbol == Slot::Closing) --depth;
        }
        Prefix prefix{0, static_cast<std::uint8_t>(depth)};
        if (depth >= 2) {
            prefix.outerJoin =
                wordRanking.prefixWeight(withSlot(word, opens[depth - 1], Slot::Closing), column);
        }
        step.prefixes.push_back(prefix);
        start += step.runStarts[depth][RunCount];
    }
    return step;
}

StepPieces FrontierTable::cutStep(int column, std::uint32_t pieceStates,
                                  std::uint32_t joinSlice) const {
    assert(column < steppedColumns() && pieceStates >= 1 && joinSlice >= 1);
    const ColumnRuns& step = runs[column];
    StepPieces pieces;
    pieces.closingState = step.closingState;
    // The "))" joins by the range of states they add into: ranges of pieceStates.
    pieces.outerJoins.resize(stateCount() / pieceStates + 1);
    std::uint32_t prefixStart = 0;
    for (const Prefix& prefix : step.prefixes) {
        const auto& starts = step.runStarts[prefix.depth];
        auto start = [&](Run run) { return prefixStart + starts[run]; };
        auto length = [&](Run run) { return starts[run + 1] - starts[run]; };
        // The "  " run and the ")(" run have the same endings, the same length.
        const bool spanJoins = length(ClosingOpening) > 0;
        forEachSlice(0, length(EmptyEmpty), pieceStates, [&](std::uint32_t at, std::uint32_t n) {
            std::vector<RunCall>& piece = pieces.moves.emplace_back();
            piece.push_back(
                {RunCall::StartPath, start(EmptyEmpty) + at, start(OpeningClosing) + at, n});
            if (spanJoins) {
                piece.push_back(
                    {RunCall::JoinPaths, start(ClosingOpening) + at, start(EmptyEmpty) + at, n});
            }
        });
        for (const Run first : {OpeningEmpty, ClosingEmpty}) {
            const Run second = first == OpeningEmpty ? EmptyOpening : EmptyClosing;
            forEachSlice(0, length(first), pieceStates, [&](std::uint32_t at, std::uint32_t n) {
                pieces.moves.push_back(
                    {{RunCall::MoveEnd, start(first) + at, start(second) + at, n}});
            });
        }
        // "((": a piece for each slice of the "  " run, holding the joins into it.
        const std::vector<std::uint32_t>& targets = step.innerJoins[prefix.depth];
        if (!targets.empty()) {
            const std::size_t first = pieces.innerJoins.size();
            pieces.innerJoins.resize(first + (length(EmptyEmpty) + joinSlice - 1) / joinSlice);
            for (std::uint32_t i = 0; i < targets.size(); ++i) {
                pieces.innerJoins[first + targets[i] / joinSlice].emplace_back(
                    start(OpeningOpening) + i, start(EmptyEmpty) + targets[i]);
            }
        }
        const std::uint32_t closingPairs = length(ClosingClosing);
        // Cut where a range of states ends, so that each part adds into one range.
        for (std::uint32_t at = 0; at < closingPairs;) {
            const std::uint32_t to = prefix.outerJoin + at;
            const std::uint32_t n = std::min(closingPairs - at, pieceStates - to % pieceStates);
            pieces.outerJoins[to / pieceStates].push_back(
                {RunCall::JoinPaths, start(ClosingClosing) + at, to, n});
            at += n;
        }
        prefixStart += starts[RunCount];
    }
    std::erase_if(pieces.innerJoins, [](const auto& joins) { return joins.empty(); });
    std::erase_if(pieces.outerJoins, [](const auto& joins) { return joins.empty(); });
    return pieces;
}
