// The table's construction: every word listed once in rank order, each column's
// runs described from it, and every word paired with its mirror. O(states × slots).
#include "solver/frontier_table.h"

namespace {

// Appends every balanced bracket word over slots [slot, slotCount) that closes
// `depth` open brackets, each on top of `word`, in rank order.
void listWords(int slot, int slotCount, int depth, std::uint64_t word,
               std::vector<std::uint64_t>& words) {
    if (depth > slotCount - slot) return;
    if (slot == slotCount) {
        words.push_back(word);
        return;
    }
    listWords(slot + 1, slotCount, depth, word, words);
    listWords(slot + 1, slotCount, depth + 1, withSlot(word, slot, Slot::Opening), words);
    if (depth > 0) {
        listWords(slot + 1, slotCount, depth - 1, withSlot(word, slot, Slot::Closing), words);
    }
}

}  // namespace

FrontierTable::FrontierTable(int frontierWidth)
    : width(frontierWidth), wordRanking(frontierWidth + 1) {
    assert(width >= 1 && width <= maxFrontierWidth);
    const int slots = width + 1;
    std::vector<std::uint64_t> words;
    words.reserve(wordRanking.wordCount());
    listWords(0, slots, 0, 0, words);
    for (int column = 0; column < steppedColumns(); ++column) {
        runs.push_back(describeColumn(column, words));
    }
    mirrors.reserve(words.size() / 2);  // a pair a word, or none for a palindrome
    for (std::uint32_t state = 0; state < words.size(); ++state) {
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
        if (state < mirrorState) mirrors.emplace_back(state, mirrorState);
    }
}

FrontierTable::ColumnRuns FrontierTable::describeColumn(
    int column, const std::vector<std::uint64_t>& words) const {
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

        // The endings of the "((" run are those of the words E…E (…(( with
        // depth + 2 brackets open before them; their targets' endings are ranked
        // after E…E (…( with `depth` open.
        std::uint64_t prefix = 0;
        for (int slot = column - depth; slot <= column + 1; ++slot) {
            prefix = withSlot(prefix, slot, Slot::Opening);
        }
        const std::uint32_t first = wordRanking.prefixWeight(prefix, column + 2);
        std::vector<std::uint32_t> targets(starts[OpeningClosing] - starts[OpeningOpening]);
        for (std::uint32_t i = 0; i < targets.size(); ++i) {
            const std::uint64_t word = words[first + i];
            const std::uint64_t after =
                withSlot(withSlot(withSlot(word, column, Slot::Empty), column + 1, Slot::Empty),
                         partnerOf(word, column + 1), Slot::Opening);
            targets[i] = wordRanking.rank(after) - wordRanking.prefixWeight(after, column + 2);
        }
        step.innerJoins.push_back(std::move(targets));
    }

    const auto wordCount = static_cast<std::uint32_t>(words.size());
    for (std::uint32_t start = 0; start < wordCount;) {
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
