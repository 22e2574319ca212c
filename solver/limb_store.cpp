// Growing and swapping the limbs of exact counts in place.
#include "solver/limb_store.h"

#include <algorithm>
#include <cassert>

void LimbStore::reset(std::size_t states, std::size_t startLimbs, std::size_t maxLimbs) {
    stateCount = states;
    limbs = startLimbs;
    capacity = states * maxLimbs;
    words = std::make_unique_for_overwrite<std::uint64_t[]>(capacity);
    std::fill(words.get(), words.get() + stateCount * limbs, 0);
}

void LimbStore::swapPairs(StatePairs pairs) {
    for (auto [state, other] : pairs) {
        std::uint64_t* const first = &words[state * limbs];
        std::swap_ranges(first, first + limbs, &words[other * limbs]);
    }
}

// In place, from the last count down, each moving up past its old place: count s
// goes from s · L to s · (L + 1). The counts from a down to the top move at once
// where none lands on a count not yet moved: their new places start at a · (L + 1),
// past every old place below a + a / L, so blocks of a / L counts move together.
void LimbStore::widen(const ParallelFor& parallelFor) {
    const std::size_t oldLimbs = limbs;
    const std::size_t newLimbs = oldLimbs + 1;
    assert(stateCount * newLimbs <= capacity);
    std::uint64_t* const all = words.get();
    auto move = [&](std::size_t state) {
        std::copy_backward(all + state * oldLimbs, all + (state + 1) * oldLimbs,
                           all + state * newLimbs + oldLimbs);
        all[state * newLimbs + oldLimbs] = 0;
    };
    constexpr std::size_t statesAPiece = 1 << 12;
    std::size_t end = stateCount;
    while (end > 0) {
        const std::size_t first = end - std::min(end, std::max<std::size_t>(1, end / newLimbs));
        if (end - first < statesAPiece) {
            for (std::size_t state = end; state-- > first;) move(state);
        } else {
            parallelFor((end - first + statesAPiece - 1) / statesAPiece, [&](std::size_t piece) {
                const std::size_t pieceFirst = first + piece * statesAPiece;
                const std::size_t pieceEnd = std::min(end, pieceFirst + statesAPiece);
                for (std::size_t state = pieceEnd; state-- > pieceFirst;) move(state);
            });
        }
        end = first;
    }
    limbs = newLimbs;
}
