// A pattern's words are kept without their far empties: the near half's slots,
// then the pattern's brackets in slot order. The mirror swap puts them back,
// mirrors the whole word and takes the empties of the new far half out again.
#include "frontier/shard_layout.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "frontier/far_split.h"

namespace frontier {

namespace {

// The words of a row's first slots, far-half-many, by the depth after them and
// their number of brackets: every row's first slots are one of them.
std::vector<std::vector<Rank>> firstSlotWords(int far) {
    const auto size = static_cast<std::size_t>(far) + 1;
    std::vector<std::vector<Rank>> words(size, std::vector<Rank>(size, 0));
    words[0][0] = 1;
    for (int slot = 0; slot < far; ++slot) {
        std::vector<std::vector<Rank>> next(size, std::vector<Rank>(size, 0));
        for (std::size_t depth = 0; depth < size; ++depth) {
            for (std::size_t brackets = 0; brackets < size; ++brackets) {
                const Rank count = words[depth][brackets];
                if (count == 0) continue;
                next[depth][brackets] += count;
                if (brackets + 1 < size) {
                    if (depth + 1 < size) next[depth + 1][brackets + 1] += count;
                    if (depth > 0) next[depth - 1][brackets + 1] += count;
                }
            }
        }
        words = next;
    }
    return words;
}

}  // namespace

Rank ShardLayout::statesOf(int process) const {
    Rank states = 0;
    for (const std::uint32_t pattern : patternsOf(process)) {
        states += tableOf(pattern).wordCount() + tableOf(pattern).saturatedCount();
    }
    return states;
}

ShardLayout::ShardLayout(int frontierWidth, int processes)
    : width(frontierWidth),
      nearSlots(FrontierTable::nearSlotCount(frontierWidth)),
      farSlots(FrontierTable::farSlotCount(frontierWidth)) {
    assert(processes >= 1);
    for (int brackets = 0; brackets <= farSlots; ++brackets) {
        tables.emplace_back(width, FarPattern{brackets});
    }
    dealt = dealPatterns(farSplit(width).statesByPattern, processes);
    owner.resize(std::size_t{1} << farSlots);
    indexInOwner.resize(owner.size());
    for (std::size_t process = 0; process < dealt.size(); ++process) {
        for (std::size_t i = 0; i < dealt[process].size(); ++i) {
            owner[dealt[process][i]] = static_cast<int>(process);
            indexInOwner[dealt[process][i]] = static_cast<std::uint32_t>(i);
        }
    }
}

const FrontierTable& ShardLayout::tableOf(std::uint32_t pattern) const {
    return tables[static_cast<std::size_t>(std::popcount(pattern))];
}

const WordRanking& ShardLayout::rankingOf(std::uint32_t pattern, bool saturated) const {
    const FrontierTable& table = tableOf(pattern);
    return saturated ? table.saturatedRanking() : table.wordRanking();
}

std::uint64_t ShardLayout::expanded(std::uint32_t pattern, std::uint64_t kept, int near) const {
    std::uint64_t word = kept & ((std::uint64_t{1} << (2 * near)) - 1);
    int next = near;  // the kept word's next far bracket
    for (int far = 0; far < farSlots; ++far) {
        if ((pattern >> far & 1) != 0) word = withSlot(word, near + far, slotAt(kept, next++));
    }
    return word;
}

ShardLayout::Mirror ShardLayout::mirrorOf(std::uint64_t word, int near) const {
    const std::uint64_t mirror = mirrored(word, near + farSlots);
    Mirror result{0, mirror & ((std::uint64_t{1} << (2 * near)) - 1)};
    int next = near;
    for (int far = 0; far < farSlots; ++far) {
        const Slot symbol = slotAt(mirror, near + far);
        if (symbol == Slot::Empty) continue;
        result.pattern |= std::uint32_t{1} << far;
        result.kept = withSlot(result.kept, next++, symbol);
    }
    return result;
}

StatePlace ShardLayout::mirrorPlace(std::uint32_t pattern, bool saturated, Rank state) const {
    // A saturated word lacks the special's slot, one of the near half's.
    const int near = saturated ? nearSlots - 1 : nearSlots;
    const std::uint64_t word = expanded(pattern, rankingOf(pattern, saturated).unrank(state), near);
    const Mirror mirror = mirrorOf(word, near);
    return {owner[mirror.pattern], indexInOwner[mirror.pattern], saturated,
            rankingOf(mirror.pattern, saturated).rank(mirror.kept)};
}

MirrorRowIndex::MirrorRowIndex(const ShardLayout& layout) : farSlots(layout.farSlots) {
    const std::size_t tables = 2 * (static_cast<std::size_t>(farSlots) + 1);
    rows.resize(tables << farSlots);
    states.assign(rows.size(), 0);
    for (const bool saturated : {false, true}) {
        const int near = saturated ? layout.nearSlots - 1 : layout.nearSlots;
        for (int brackets = 0; brackets <= farSlots; ++brackets) {
            const std::uint32_t pattern = (std::uint32_t{1} << brackets) - 1;
            const WordRanking& ranking = layout.rankingOf(pattern, saturated);
            for (Rank first = 0; first < ranking.wordCount();) {
                const std::uint64_t kept = ranking.unrank(first);
                int depth = 0;
                for (int slot = 0; slot < farSlots; ++slot)
                    depth += depthChange(slotAt(kept, slot));
                const Rank count = ranking.completions(ranking.slotCount() - farSlots, depth);
                const ShardLayout::Mirror mirror =
                    layout.mirrorOf(layout.expanded(pattern, kept, near), near);
                const WordRanking& mirrorRanking = layout.rankingOf(mirror.pattern, saturated);
                const Rank tail =
                    mirrorRanking.rank(mirror.kept) - mirrorRanking.prefixWeight(mirror.kept, near);
                const std::size_t at = index(saturated, brackets, mirror.pattern);
                // A row's states are those of a near half's rest: far fewer than 2^32.
                rows[at].push_back({first, tail, static_cast<std::uint32_t>(count), depth});
                states[at] += count;
                first += count;
            }
        }
    }
}

std::uint64_t MirrorRowIndex::bytes() const {
    std::uint64_t total = rows.size() * sizeof(std::vector<Row>) + states.size() * sizeof(Rank);
    for (const std::vector<Row>& list : rows) total += list.size() * sizeof(Row);
    return total;
}

std::uint64_t MirrorRowIndex::bytesOf(int width) {
    const int near = FrontierTable::nearSlotCount(width);
    const int far = FrontierTable::farSlotCount(width);
    // Each word of the first slots is a row where the rest of the word can close
    // its depth.
    const std::vector<std::vector<Rank>> firstSlots = firstSlotWords(far);
    Rank rowCount = 0;
    for (const int kept : {near, near - 1}) {
        for (int brackets = 0; brackets <= far; ++brackets) {
            const WordRanking ranking(kept + brackets, brackets);
            for (int depth = 0; depth <= far; ++depth) {
                if (ranking.completions(ranking.slotCount() - far, depth) != 0) {
                    for (const Rank words : firstSlots[static_cast<std::size_t>(depth)]) {
                        rowCount += words;
                    }
                }
            }
        }
    }
    const std::uint64_t lists = 2 * (static_cast<std::uint64_t>(far) + 1) << far;
    return lists * (sizeof(std::vector<Row>) + sizeof(Rank)) + rowCount * sizeof(Row);
}

MirrorColumns::MirrorColumns(const ShardLayout& shardLayout, std::uint32_t columnsPattern,
                             bool saturatedWords)
    : layout(shardLayout),
      pattern(columnsPattern),
      saturated(saturatedWords),
      near(saturatedWords ? shardLayout.nearSlots - 1 : shardLayout.nearSlots) {}

std::uint64_t MirrorColumns::bytesOf(int width) {
    const int near = FrontierTable::nearSlotCount(width);
    const int far = FrontierTable::farSlotCount(width);
    // A pattern's weights make a list for each depth after a row's first slots and
    // number of brackets in them, where some row has the two.
    const std::vector<std::vector<Rank>> firstSlots = firstSlotWords(far);
    std::uint64_t total = 0;
    for (const int kept : {near, near - 1}) {
        for (int brackets = 0; brackets <= far; ++brackets) {
            const WordRanking ranking(kept + brackets, brackets);
            std::uint64_t aPattern = 0;
            for (int depth = 0; depth <= far; ++depth) {
                const Rank columns = ranking.completions(ranking.slotCount() - far, depth);
                if (columns == 0) continue;
                for (const Rank words : firstSlots[static_cast<std::size_t>(depth)]) {
                    if (words != 0) aPattern += bytesAList + columns * sizeof(Rank);
                }
            }
            Rank patterns = 1;  // far choose brackets
            for (int i = 0; i < brackets; ++i) patterns = patterns * (far - i) / (i + 1);
            total += patterns * aPattern;
        }
    }
    return total;
}

std::uint64_t MirrorColumns::bytes() const {
    std::uint64_t total = 0;
    for (const auto& [key, columns] : weights) total += bytesAList + columns.size() * sizeof(Rank);
    return total;
}

const std::vector<Rank>& MirrorColumns::of(const MirrorRowIndex::Row& row, int mirrorBrackets) {
    auto [found, added] = weights.try_emplace({row.depth, mirrorBrackets}, std::vector<Rank>{});
    std::vector<Rank>& columns = found->second;
    if (added) {
        const WordRanking& ranking = layout.rankingOf(pattern, saturated);
        const WordRanking& mirrorRanking =
            layout.rankingOf((std::uint32_t{1} << mirrorBrackets) - 1, saturated);
        columns.reserve(row.count);
        for (Rank column = 0; column < row.count; ++column) {
            const std::uint64_t word =
                layout.expanded(pattern, ranking.unrank(row.first + column), near);
            columns.push_back(mirrorRanking.prefixWeight(layout.mirrorOf(word, near).kept, near));
        }
    }
    return columns;
}

}  // namespace frontier
