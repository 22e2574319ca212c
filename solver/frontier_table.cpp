// The table's construction: every word listed once in rank order, each column's
// runs described from them, every "((" word's target and every word's mirror
// ranked, each step a set of jobs that may run at once. O(states × slots).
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

// [first, end) cut into slices of at most `size`.
template <class Slice>
void forEachSlice(std::uint32_t first, std::uint32_t end, std::uint32_t size, Slice slice) {
    for (std::uint32_t at = first; at < end; at += std::min(size, end - at)) {
        slice(at, std::min(size, end - at));
    }
}

}  // namespace

FrontierTable::WordListing FrontierTable::startListing() const {
    const int slots = width + 1;
    WordListing listing;
    listing.words = std::make_unique_for_overwrite<std::uint64_t[]>(wordRanking.wordCount());
    listing.prefixSlots = std::min(slots, 8);
    listWords(0, listing.prefixSlots, 0, slots - listing.prefixSlots, 0,
              PrefixList{&listing.prefixes});
    return listing;
}

void FrontierTable::listWordsOf(WordListing& listing, std::size_t prefix) const {
    const auto [prefixWord, open] = listing.prefixes[prefix];
    const WordWriter first{listing.words.get() +
                           wordRanking.prefixWeight(prefixWord, listing.prefixSlots)};
    listWords(listing.prefixSlots, width + 1, open, 0, prefixWord, first);
}

std::vector<FrontierTable::JoinSlice> FrontierTable::describeColumns(const std::uint64_t* words) {
    std::vector<JoinSlice> slices;
    for (int column = 0; column < unmirroredColumns(); ++column) {
        runs.push_back(describeColumn(column, words));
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
            forEachSlice(0, static_cast<std::uint32_t>(targets.size()), wordsAJob,
                         [&](std::uint32_t at, std::uint32_t count) {
                             slices.push_back({column, targets.data() + at, first + at, count});
                         });
        }
    }
    return slices;
}

void FrontierTable::findInnerJoins(const JoinSlice& slice, const std::uint64_t* words) const {
    // Their targets' endings are ranked after E…E (…( with `depth` open.
    const int column = slice.column;
    for (std::uint32_t i = 0; i < slice.count; ++i) {
        const std::uint64_t word = words[slice.first + i];
        const std::uint64_t after =
            withSlot(withSlot(withSlot(word, column, Slot::Empty), column + 1, Slot::Empty),
                     partnerOf(word, column + 1), Slot::Opening);
        slice.targets[i] = wordRanking.rank(after) - wordRanking.prefixWeight(after, column + 2);
    }
}

FrontierTable::MirrorSlices FrontierTable::startMirrors() const {
    return MirrorSlices((wordRanking.wordCount() + wordsAJob - 1) / wordsAJob);
}

void FrontierTable::rankMirrors(std::size_t slice, const std::uint64_t* words,
                                MirrorSlices& slices) const {
    const int slots = width + 1;
    const auto first = static_cast<std::uint32_t>(slice * wordsAJob);
    const std::uint32_t end = std::min(wordRanking.wordCount(), first + wordsAJob);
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
        if (state < mirrorState) slices[slice].emplace_back(state, mirrorState);
    }
}

void FrontierTable::joinMirrors(const MirrorSlices& slices) {
    mirrors.reserve(wordRanking.wordCount() / 2);  // a pair a word, or none for a palindrome
    for (const auto& slice : slices) mirrors.insert(mirrors.end(), slice.begin(), slice.end());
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
