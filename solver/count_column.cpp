#include "solver/count_column.h"

#include <algorithm>
#include <bit>
#include <cassert>

int stepsBetweenNormalising(std::size_t stateCount) {
    const int stateBits = static_cast<int>(std::bit_width(stateCount));
    assert(stateBits < 30);
    return 30 - stateBits;
}

ModularColumn::ModularColumn(std::uint64_t countModulus) : modulus(countModulus) {
    assert(modulus >= 1 && modulus <= (std::uint64_t{1} << 31));
}

void ModularColumn::resize(std::size_t stateCount) {
    counts.assign(stateCount, 0);
    stepsLeft = stepsBetweenNormalising(stateCount);
}

void ModularColumn::advance(const FrontierStep& step, ModularColumn& next) {
    if (stepsLeft-- == 0) {
        for (auto& count : counts) count %= modulus;
        stepsLeft = stepsBetweenNormalising(counts.size()) - 1;
    }
    next.counts.assign(counts.size(), 0);
    next.stepsLeft = stepsLeft;
    next.modulus = modulus;
    for (const Move& move : step) next.counts[move.to] += counts[move.from];
}

void ExactColumn::resize(std::size_t states) {
    stateCount = states;
    limbCount = 2;
    limbs.assign(stateCount * limbCount, 0);
    stepsLeft = stepsBetweenNormalising(stateCount);
}

void ExactColumn::advance(const FrontierStep& step, ExactColumn& next) {
    if (stepsLeft-- == 0) {
        normalise();
        stepsLeft = stepsBetweenNormalising(stateCount) - 1;
    }
    next.stateCount = stateCount;
    next.limbCount = limbCount;
    next.stepsLeft = stepsLeft;
    next.limbs.assign(limbs.size(), 0);
    for (const Move& move : step) {
        const std::uint64_t* source = &limbs[move.from * limbCount];
        std::uint64_t* target = &next.limbs[move.to * limbCount];
        for (std::size_t limb = 0; limb < limbCount; ++limb) target[limb] += source[limb];
    }
}

BigCount ExactColumn::result(std::uint32_t state) const {
    std::vector<std::uint32_t> digits;
    std::uint64_t carry = 0;
    for (std::size_t limb = 0; limb < limbCount; ++limb) {
        const std::uint64_t word = limbs[state * limbCount + limb] + carry;
        digits.push_back(static_cast<std::uint32_t>(word));
        carry = word >> 32;
    }
    for (; carry != 0; carry >>= 32) digits.push_back(static_cast<std::uint32_t>(carry));
    return BigCount(std::move(digits));
}

void ExactColumn::normalise() {
    bool topLimbUsed = false;
    for (std::size_t state = 0; state < stateCount; ++state) {
        std::uint64_t* count = &limbs[state * limbCount];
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
    std::vector<std::uint64_t> wider(stateCount * (limbCount + 1), 0);
    for (std::size_t state = 0; state < stateCount; ++state) {
        std::copy_n(&limbs[state * limbCount], limbCount, &wider[state * (limbCount + 1)]);
    }
    limbs = std::move(wider);
    ++limbCount;
}
