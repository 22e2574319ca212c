#include "solver/frontier_count.h"

namespace {

enum Slot : std::uint64_t { Empty = 0, Opening = 1, Closing = 2 };

constexpr std::uint32_t noState = UINT32_MAX;

Slot slotAt(std::uint64_t word, int slot) {
    return static_cast<Slot>((word >> (2 * slot)) & 3);
}

std::uint64_t withSlot(std::uint64_t word, int slot, Slot value) {
    const int shift = 2 * slot;
    return (word & ~(std::uint64_t{3} << shift)) | (std::uint64_t{value} << shift);
}

// The slot holding the other end of the path whose end is at `slot`.
int partnerOf(std::uint64_t word, int slot) {
    const int direction = slotAt(word, slot) == Opening ? 1 : -1;
    int depth = 0;
    for (int at = slot;; at += direction) {
        const Slot value = slotAt(word, at);
        if (value == Opening) depth += direction;
        if (value == Closing) depth -= direction;
        if (depth == 0) return at;
    }
}

// Appends every balanced bracket word over slots [slot, slotCount) that closes
// `depth` open brackets, each on top of `word`, in increasing order of value.
void listWords(int slot, int slotCount, int depth, std::uint64_t word,
               std::vector<std::uint64_t>& words) {
    if (depth > slotCount - slot) return;
    if (slot == slotCount) {
        words.push_back(word);
        return;
    }
    listWords(slot + 1, slotCount, depth, word, words);
    listWords(slot + 1, slotCount, depth + 1, withSlot(word, slot, Opening), words);
    if (depth > 0) listWords(slot + 1, slotCount, depth - 1, withSlot(word, slot, Closing), words);
}

class StepBuilder {
public:
    explicit StepBuilder(const FrontierTable& frontierTable) : table(frontierTable) {
        std::size_t codeCount = 1;
        for (int slot = 0; slot <= table.width; ++slot) codeCount *= 3;
        stateOfCode.assign(codeCount, noState);
        for (std::uint32_t state = 0; state < table.words.size(); ++state) {
            stateOfCode[codeOf(table.words[state])] = state;
        }
    }

    // The moves at column `column`: slot `column` holds the edge from the left,
    // slot column + 1 the edge from above; afterwards they hold the edges down and
    // to the right. At the row's end the word shifts one slot for the next row.
    FrontierStep build(int column, bool hasRowBelow) const {
        const bool canGoRight = column + 1 < table.width;
        const bool canGoDown = hasRowBelow;
        FrontierStep step;
        for (std::uint32_t state = 0; state < table.words.size(); ++state) {
            const std::uint64_t word = table.words[state];
            const Slot left = slotAt(word, column);
            const Slot up = slotAt(word, column + 1);
            const std::uint64_t rest = withSlot(withSlot(word, column, Empty), column + 1, Empty);
            auto addMove = [&](std::uint32_t to) { step.push_back({state, to}); };
            auto moveTo = [&](std::uint64_t after) { addMove(indexOf(canGoRight ? after : after << 2)); };
            auto place = [&](Slot down, Slot right) {
                moveTo(withSlot(withSlot(rest, column, down), column + 1, right));
            };
            if (left == Empty && up == Empty) {
                place(Empty, Empty);
                if (canGoDown && canGoRight) place(Opening, Closing);
            } else if (left == Empty || up == Empty) {
                const Slot end = left == Empty ? up : left;
                if (canGoDown) place(end, Empty);
                if (canGoRight) place(Empty, end);
            } else if (left == Opening && up == Closing) {
                // The two ends of one path meet: a cycle, if nothing else is open.
                if (rest == 0) addMove(table.cycleState);
            } else if (left == Opening && up == Opening) {
                // Two paths join; the far end of the upper one now closes the union.
                moveTo(withSlot(rest, partnerOf(word, column + 1), Opening));
            } else if (left == Closing && up == Closing) {
                moveTo(withSlot(rest, partnerOf(word, column), Closing));
            } else {
                moveTo(rest);  // ')' then '(': the two far ends already pair up
            }
        }
        step.push_back({table.cycleState, table.cycleState});
        return step;
    }

private:
    std::size_t codeOf(std::uint64_t word) const {
        std::size_t code = 0;
        for (int slot = table.width; slot >= 0; --slot) code = code * 3 + slotAt(word, slot);
        return code;
    }

    std::uint32_t indexOf(std::uint64_t word) const {
        const std::uint32_t state = stateOfCode[codeOf(word)];
        assert(state != noState);
        return state;
    }

    const FrontierTable& table;
    std::vector<std::uint32_t> stateOfCode;  // base-3 code of a word → its state
};

}  // namespace

FrontierTable buildFrontierTable(int width) {
    assert(width >= 1 && width <= maxFrontierWidth);
    FrontierTable table;
    table.width = width;
    listWords(0, width + 1, 0, 0, table.words);
    table.emptyState = 0;
    table.cycleState = static_cast<std::uint32_t>(table.words.size());
    const StepBuilder builder(table);
    for (int column = 0; column < width; ++column) {
        table.innerRow.push_back(builder.build(column, true));
        table.lastRow.push_back(builder.build(column, false));
    }
    return table;
}
