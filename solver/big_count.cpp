// Exact counts read out: limbs to decimal text, and remainders by Horner's rule.
#include "solver/big_count.h"

#include <bit>
#include <cassert>
#include <utility>

BigCount::BigCount(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs.push_back(static_cast<std::uint32_t>(value));
}

BigCount::BigCount(std::vector<std::uint32_t> limbsLowFirst) : limbs(std::move(limbsLowFirst)) {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

std::string BigCount::toDecimal() const {
    if (limbs.empty()) return "0";
    // Peel off nine decimal digits at a time by long division of a scratch copy.
    constexpr std::uint32_t chunkBase = 1'000'000'000;
    std::vector<std::uint32_t> quotient = limbs;
    std::vector<std::uint32_t> chunks;  // base 10^9, least significant first
    while (!quotient.empty()) {
        std::uint64_t rest = 0;
        for (std::size_t i = quotient.size(); i-- > 0;) {
            const std::uint64_t current = (rest << 32) | quotient[i];
            quotient[i] = static_cast<std::uint32_t>(current / chunkBase);
            rest = current % chunkBase;
        }
        chunks.push_back(static_cast<std::uint32_t>(rest));
        while (!quotient.empty() && quotient.back() == 0) quotient.pop_back();
    }
    std::string text = std::to_string(chunks.back());
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        const std::string chunk = std::to_string(chunks[i]);
        text.append(9 - chunk.size(), '0');
        text += chunk;
    }
    return text;
}

std::uint64_t BigCount::remainder(std::uint64_t modulus) const {
    assert(modulus >= 1 && modulus <= (std::uint64_t{1} << 32));
    // Horner's rule: the running value stays below 2^32, so value · 2^32 + limb < 2^64.
    std::uint64_t result = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) result = ((result << 32) | limbs[i]) % modulus;
    return result;
}

std::size_t BigCount::bitWidth() const {
    if (limbs.empty()) return 0;
    return (limbs.size() - 1) * 32 + static_cast<std::size_t>(std::bit_width(limbs.back()));
}

void BigCount::addProduct(const BigCount& value, std::uint32_t factor) {
    if (limbs.size() < value.limbs.size() + 1) limbs.resize(value.limbs.size() + 1, 0);
    // limb + digit · factor + carry < 2^64: each term is below 2^32, the product
    // below 2^64 − 2^33 + 1.
    std::uint64_t carry = 0;
    std::size_t at = 0;
    for (; at < value.limbs.size(); ++at) {
        const std::uint64_t sum = limbs[at] + std::uint64_t{value.limbs[at]} * factor + carry;
        limbs[at] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    for (; carry != 0; ++at) {
        if (at == limbs.size()) limbs.push_back(0);
        const std::uint64_t sum = limbs[at] + carry;
        limbs[at] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

BigCount BigCount::times(std::uint32_t factor) const {
    BigCount product;
    product.addProduct(*this, factor);
    return product;
}
