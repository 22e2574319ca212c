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

void ModularCounts::normalise() {
    for (auto& count : words) count %= modulus;
}

void ModularCounts::swapPairs(StatePairs pairs) { swapCounts(words.data(), OneWord{}, pairs); }

void ExactCounts::resize(std::size_t states, int vertexCount) {
    stateCount = states;
    limbCount = 2;
    // The sum of all counts at most doubles a vertex: no count reaches
    // 2^vertexCount, and the top limb stays free above the used ones.
    words.reserve(states * (static_cast<std::size_t>(vertexCount) / 32 + 2));
    words.assign(stateCount * limbCount, 0);
}

// A run of n states is n · limbCount consecutive words, so each call is one loop
// over words, which the compiler vectorises.
CountsStep<std::size_t> ExactCounts::step(VertexExits exits) {
    return stepOver(words.data(), limbCount, exits);
}

void ExactCounts::swapPairs(StatePairs pairs) { swapCounts(words.data(), limbCount, pairs); }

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

void ExactCounts::normalise() {
    bool topLimbUsed = false;
    for (std::size_t state = 0; state < stateCount; ++state) {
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
    if (!topLimbUsed) return;
    // Widen in place, from the last count down, so each moves up past its old place.
    words.resize(stateCount * (limbCount + 1));
    for (std::size_t state = stateCount; state-- > 0;) {
        const auto from = words.begin() + static_cast<std::ptrdiff_t>(state * limbCount);
        const auto to = words.begin() + static_cast<std::ptrdiff_t>(state * (limbCount + 1));
        std::copy_backward(from, from + static_cast<std::ptrdiff_t>(limbCount),
                           to + static_cast<std::ptrdiff_t>(limbCount));
        to[static_cast<std::ptrdiff_t>(limbCount)] = 0;
    }
    ++limbCount;
}
