// The counts of every frontier state between two vertices of the sweep, in one of
// two arithmetics: residues modulo m, or exact numbers of base-2^32 limbs. A
// vertex only adds, and without carrying or reducing: since each count goes on
// into at most two states, the sum of all counts at most doubles a vertex, so the
// 64-bit words have room for `stepsBetweenNormalising` vertices before they are
// normalised again.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/big_count.h"
#include "solver/frontier_count.h"

// Vertices the lazy sums may run: with every word below 2^32 after normalising,
// each word stays below 2^32 · stateCount · 2^steps < 2^62.
int stepsBetweenNormalising(std::size_t stateCount);

// Counts modulo m, 1 ≤ m ≤ 2^31.
class ModularColumn {
public:
    explicit ModularColumn(std::uint64_t modulus);

    void resize(std::size_t stateCount);
    void setOne(std::uint32_t state) { counts[state] = 1; }
    void apply(const FrontierStep& step, VertexExits exits, std::uint32_t cycleState);
    std::uint64_t result(std::uint32_t state) const { return counts[state] % modulus; }

private:
    std::uint64_t modulus;
    int stepsLeft = 0;  // vertices before the counts must be reduced again
    std::vector<std::uint64_t> counts;
};

// Exact counts, every state with the same number of limbs.
class ExactColumn {
public:
    void resize(std::size_t stateCount);
    void setOne(std::uint32_t state) { limbs[state * limbCount] = 1; }
    void apply(const FrontierStep& step, VertexExits exits, std::uint32_t cycleState);
    BigCount result(std::uint32_t state) const;

private:
    // Carries every word's excess over 32 bits into the next limb, and widens all
    // counts by a limb when a carry reached a top limb.
    void normalise();

    std::size_t stateCount = 0;
    // Invariant: every top limb is zero after normalising, so the lazy sums leave
    // it zero and the carries of the limb below always have room.
    std::size_t limbCount = 2;
    int stepsLeft = 0;
    std::vector<std::uint64_t> limbs;  // count of state s: limbs[s · limbCount …]
};
