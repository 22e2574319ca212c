// Where each state of a sweep lives when several processes share one residue: in
// the process dealt its far pattern (frontier/far_split.h), at its rank among the
// states of that pattern, which the table of the pattern's number of far ends
// ranks (FrontierTable(width, FarPattern)). A half row's steps keep every state
// in its pattern; at the mirror swap the far half becomes the other one, and
// `mirrorPlace` says where each state's count goes.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "frontier/frontier_table.h"

namespace frontier {

// A state of one process's share: its pattern, by its index in the process's
// list, and its rank among the pattern's words or saturated words.
struct StatePlace {
    int process = 0;
    std::uint32_t patternIndex = 0;
    bool saturated = false;
    Rank state = 0;
};

class ShardLayout {
public:
    // The patterns of the frontier of `width` dealt to `processes` by their
    // states, largest first. Precondition: 1 ≤ width ≤ maxFrontierWidth of the
    // grid alone, processes ≥ 1.
    ShardLayout(int width, int processes);

    int frontierWidth() const { return width; }
    int processCount() const { return static_cast<int>(dealt.size()); }
    // The states of the patterns dealt to `process`.
    Rank statesOf(int process) const;
    const std::vector<std::uint32_t>& patternsOf(int process) const {
        return dealt[static_cast<std::size_t>(process)];
    }
    // The table of the pattern's states.
    const FrontierTable& tableOf(std::uint32_t pattern) const;
    // The pattern's index in the list of the process it is dealt to.
    std::uint32_t indexInOwnerOf(std::uint32_t pattern) const { return indexInOwner[pattern]; }

    // Where the count of a state of pattern `pattern` goes at the mirror swap: the
    // place of the mirror of its word, whose far half is the other one.
    // Precondition: state < the pattern's table's wordCount() (saturatedCount()
    // where `saturated`).
    StatePlace mirrorPlace(std::uint32_t pattern, bool saturated, Rank state) const;

private:
    friend class MirrorRowIndex;
    friend class MirrorColumns;
    struct Mirror {
        std::uint32_t pattern;
        std::uint64_t kept;  // the mirror's word without its far empties
    };
    // The whole word of a pattern's kept word, its far empties put back.
    std::uint64_t expanded(std::uint32_t pattern, std::uint64_t kept, int near) const;
    // The mirror of a whole word, its pattern and its kept word.
    Mirror mirrorOf(std::uint64_t word, int near) const;
    const WordRanking& rankingOf(std::uint32_t pattern, bool saturated) const;

    int width;
    int nearSlots;
    int farSlots;
    std::vector<FrontierTable> tables;              // by the far ends' number
    std::vector<std::vector<std::uint32_t>> dealt;  // by process
    std::vector<int> owner;                         // by pattern
    std::vector<std::uint32_t> indexInOwner;        // by pattern
};

// The rows of every table of a layout, by the far pattern their mirrors take: a
// row is the states that share their first far-half-many slots, which are
// consecutive, and their mirrors' far half is those slots read backwards, so all
// of them go to one pattern, whatever the far brackets of their own. Each one's
// rank there is a sum of weights (frontier/word_ranking.h): the weight of those
// brackets, the row's, plus its column's (MirrorColumns), so that a state's place
// costs an addition where mirrorPlace unranks and ranks a whole word.
class MirrorRowIndex {
public:
    struct Row {
        Rank first;           // the row's first state
        Rank mirrorTail;      // the weight of the mirrors' far brackets
        std::uint32_t count;  // the row's states
        int depth;            // the brackets open after the row's slots
    };

    explicit MirrorRowIndex(const ShardLayout& layout);

    // The bytes the index of the frontier of `width` takes, reckoned without it.
    // Precondition: 1 ≤ width ≤ maxFrontierWidth of the grid alone.
    static std::uint64_t bytesOf(int width);
    std::uint64_t bytes() const;

    // The rows, in order, of the states of `brackets` far ends (saturated words or
    // not) whose mirrors are of `mirrorPattern`, and their states.
    const std::vector<Row>& of(bool saturated, int brackets, std::uint32_t mirrorPattern) const {
        return rows[index(saturated, brackets, mirrorPattern)];
    }
    Rank statesOf(bool saturated, int brackets, std::uint32_t mirrorPattern) const {
        return states[index(saturated, brackets, mirrorPattern)];
    }

private:
    std::size_t index(bool saturated, int brackets, std::uint32_t mirrorPattern) const {
        const auto tables = static_cast<std::size_t>(farSlots) + 1;
        return ((saturated ? tables : 0) + static_cast<std::size_t>(brackets)) << farSlots |
               mirrorPattern;
    }

    int farSlots;
    std::vector<std::vector<Row>> rows;  // by index()
    std::vector<Rank> states;
};

// The columns' weights of one pattern's rows in their mirrors: the column's own
// slots and the pattern's far brackets come first in the mirror, so the weight is
// theirs, and it depends on the brackets open after the row and on the mirror's
// number of far ends alone; reckoned once for each of them.
class MirrorColumns {
public:
    MirrorColumns(const ShardLayout& layout, std::uint32_t pattern, bool saturated);

    // The bytes the weights of every pattern of the frontier of `width` take, each
    // of every row, reckoned without them. Precondition: 1 ≤ width ≤
    // maxFrontierWidth of the grid alone.
    static std::uint64_t bytesOf(int width);
    std::uint64_t bytes() const;

    // Each column's weight: a state's place is its row's mirrorTail plus its
    // column's. The vector stays as it is while this object lives.
    // Precondition: `row` is one of the pattern's table's, its mirrors of `mirrorBrackets`.
    const std::vector<Rank>& of(const MirrorRowIndex::Row& row, int mirrorBrackets);
    // The same, made before by of(), read by any number of threads at once.
    const std::vector<Rank>& made(const MirrorRowIndex::Row& row, int mirrorBrackets) const {
        const auto found = weights.find({row.depth, mirrorBrackets});
        assert(found != weights.end());
        return found->second;
    }

private:
    const ShardLayout& layout;
    std::uint32_t pattern;
    bool saturated;
    int near;
    std::map<std::pair<int, int>, std::vector<Rank>> weights;  // by depth and mirror's far ends
    static constexpr std::uint64_t bytesAList = 96;  // of the map's node and the vector's own
};

}  // namespace frontier
