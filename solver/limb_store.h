// The words of exact counts: every state with the same number of limbs, count s at
// words[s · limbCount …], grown by one limb for all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "solver/frontier_table.h"

using StatePairs = std::span<const std::pair<std::uint32_t, std::uint32_t>>;

class LimbStore {
public:
    // `startLimbs` zero limbs a state, with room for `maxLimbs`: memory is taken by the
    // system only as the limbs are used, and widening never reallocates.
    void reset(std::size_t states, std::size_t startLimbs, std::size_t maxLimbs);
    // One more limb for every count, a zero on top.
    void widen(const ParallelFor& parallelFor);
    void swapPairs(StatePairs pairs);

    std::size_t limbCount() const { return limbs; }
    std::uint64_t* data() { return words.get(); }
    const std::uint64_t* count(std::uint32_t state) const { return &words[state * limbs]; }

private:
    std::size_t stateCount = 0;
    std::size_t limbs = 0;
    // Beyond the limbs in use the words are not even set.
    std::unique_ptr<std::uint64_t[]> words;
    std::size_t capacity = 0;
};
