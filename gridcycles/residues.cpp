// The moduli by trial division, and the count by Garner's form of the Chinese
// remainder theorem: x is built up prime by prime, x ≡ r_i (mod p_i) for those so
// far, by adding multiples of their product.
#include "gridcycles/residues.h"

#include <cassert>

namespace {

std::uint64_t power(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
    std::uint64_t result = 1 % modulus;
    for (base %= modulus; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = result * base % modulus;
        base = base * base % modulus;
    }
    return result;
}

}  // namespace

int cycleSpaceDimension(int rows, int columns) {
    assert(rows >= 1 && columns >= 1);
    const long long edges =
        static_cast<long long>(rows) * (columns - 1) + static_cast<long long>(columns) * (rows - 1);
    const long long vertices = static_cast<long long>(rows) * columns;
    return static_cast<int>(edges - vertices + 1);
}

bool isPrime(std::uint32_t number) {
    if (number < 2) return false;
    for (std::uint32_t divisor = 2; divisor <= number / divisor; ++divisor) {
        if (number % divisor == 0) return false;
    }
    return true;
}

std::vector<std::uint32_t> residueModuli(int rows, int columns) {
    const auto bound = static_cast<std::size_t>(cycleSpaceDimension(rows, columns));
    std::vector<std::uint32_t> moduli;
    BigCount product(1);
    std::uint32_t candidate = (std::uint32_t{1} << 31) - 1;
    // The product reaches 2^bound when it needs more than `bound` bits; a tree
    // (bound 0) takes one prime too, so that there is a count to check.
    for (bool checked = false; !checked; --candidate) {
        if (!isPrime(candidate)) continue;
        checked = !moduli.empty() && product.bitWidth() > bound;
        moduli.push_back(candidate);
        product = product.times(candidate);
    }
    return moduli;
}

std::optional<BigCount> combineResidues(std::span<const std::uint32_t> moduli,
                                        std::span<const std::uint32_t> residues) {
    assert(moduli.size() == residues.size() && moduli.size() >= 2);
    BigCount count;
    BigCount product(1);
    for (std::size_t i = 0; i + 1 < moduli.size(); ++i) {
        const std::uint64_t prime = moduli[i];
        assert(residues[i] < prime);
        // count + product · t ≡ r_i: t = (r_i − count) / product modulo p_i, the
        // inverse by Fermat's little theorem.
        const std::uint64_t missing = (residues[i] + prime - count.remainder(prime)) % prime;
        const std::uint64_t t = missing * power(product.remainder(prime), prime - 2, prime) % prime;
        count.addProduct(product, static_cast<std::uint32_t>(t));
        product = product.times(static_cast<std::uint32_t>(prime));
    }
    if (count.remainder(moduli.back()) != residues.back()) return std::nullopt;
    return count;
}
