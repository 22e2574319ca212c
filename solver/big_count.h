// An exact unsigned integer that only ever grows: addition and decimal printing,
// which is all that counting needs. Limbs are base 2^32, least significant first;
// zero has no limbs and there is never a leading zero limb. Adding costs
// O(limbs), printing O(limbs²).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BigCount {
public:
    BigCount() = default;
    explicit BigCount(std::uint64_t value);
    // From base-2^32 limbs, least significant first; leading zero limbs are dropped.
    explicit BigCount(std::vector<std::uint32_t> limbs);

    BigCount& operator+=(const BigCount& term);

    bool isZero() const { return limbs.empty(); }
    std::string toDecimal() const;
    // The value modulo `modulus`, for 1 ≤ modulus ≤ 2^32.
    std::uint64_t remainder(std::uint64_t modulus) const;

    friend bool operator==(const BigCount&, const BigCount&) = default;

private:
    std::vector<std::uint32_t> limbs;
};
