// The two arithmetics' own work: building the step over their words, swapping the
// mirror pairs, reducing or carrying, and reading out a count.
#include "solver/state_counts.h"

#include <algorithm>
#include <cassert>

namespace {

std::uint64_t maskFor(bool allowed) { return allowed ? ~std::uint64_t{0} : 0; }

template <class Stride>
CountsStep<Stride> stepOver(std::uint64_t* words, Stride stride, VertexExits exits) {
    return {words, stride, maskFor(exits.first && exits.second), maskFor(exits.first),
            maskFor(exits.second)};
}

// Exchanges the counts of every pair, `stride` words each.
template <class Stride>
void swapCounts(std::uint64_t* words, Stride stride, StatePairs pairs) {
    for (auto [state, other] : pairs) {
        // A range of exactly `stride` words: one swap for residues, no loop.
        std::uint64_t* const first = words + std::size_t{state} * stride;
        std::swap_ranges(first, first + stride, words + std::size_t{other} * stride);
    }
}

}  // namespace

ModularCounts::ModularCounts(std::uint64_t countModulus) : modulus(countModulus) {
    assert(modulus >= 1 && modulus <= (std::uint64_t{1} << 31));
}

CountsStep<OneWord> ModularCounts::step(VertexExits exits) {
    return stepOver(words.data(), OneWord{}, exits);
}

bool ModularCounts::normalise(std::size_t first, std::size_t end) {
    for (std::size_t state = first; state < end; ++state) words[state] %= modulus;
    return false;
}

void ModularCounts::swapPairs(StatePairs pairs) { swapCounts(words.data(), OneWord{}, pairs); }

void ExactCounts::resize(std::size_t states, int vertexCount) {
    stateCount = states;
    limbCount = 2;
    // The sum of all counts at most doubles a vertex: no count reaches
    // 2^vertexCount, and the top limb stays free above the used ones.
    capacity = states * (static_cast<std::size_t>(vertexCount) / 32 + 2);
    words = std::make_unique_for_overwrite<std::uint64_t[]>(capacity);
    std::fill(words.get(), words.get() + stateCount * limbCount, 0);
}

// A run of n states is n · limbCount consecutive words, so each call is one loop
// over words, which the compiler vectorises.
CountsStep<std::size_t> ExactCounts::step(VertexExits exits) {
    return stepOver(words.get(), limbCount, exits);
}

void ExactCounts::swapPairs(StatePairs pairs) { swapCounts(words.get(), limbCount, pairs); }

BigCount ExactCounts::result(std::uint32_t state) const {
    std::vector<std::uint32_t> digits;
    std::uint64_t carry = 0;
    for (std::size_t limb = 0; limb < limbCount; ++limb) {
        const std::uint64_t word = words[state * limbCount + limb] + carry;
        digits.push_back(static_cast<std::uint32_t>(word));
        carry = word >> 32;
    }
    for (; carry != 0; carry >>= 32) digits.push_back(static_cast<std::uint32_t>(carry));
    return BigCount(std::move(digits));
}

bool ExactCounts::normalise(std::size_t first, std::size_t end) {
    bool topLimbUsed = false;
    for (std::size_t state = first; state < end; ++state) {
        std::uint64_t* count = &words[state * limbCount];
        std::uint64_t carry = 0;
        for (std::size_t limb = 0; limb < limbCount; ++limb) {
            const std::uint64_t word = count[limb] + carry;
            count[limb] = word & 0xFFFF'FFFF;
            carry = word >> 32;
        }
        assert(carry == 0);
        topLimbUsed = topLimbUsed || count[limbCount - 1] != 0;
    }
    return topLimbUsed;
}

// In place, from the last count down, each moving up past its old place: count s
// goes from s · L to s · (L + 1). The counts from a down to the top move at once
// where none lands on a count not yet moved: their new places start at a · (L + 1),
// past every old place below a + a / L, so blocks of a / L counts move together.
void ExactCounts::widen(const ParallelFor& parallelFor) {
    const std::size_t oldLimbs = limbCount;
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
    limbCount = newLimbs;
}
