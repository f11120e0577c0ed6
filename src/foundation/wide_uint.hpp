// Unsigned integers wider than a machine word, for the exact intermediates of decimal arithmetic.
#pragma once

#include "foundation/decimal.hpp"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace hailstone::wide {

// (high:low) / divisor for high < divisor, the one case the CPU divides in one instruction.
inline uint64_t DivideNarrow(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
#if defined(__x86_64__)
    uint64_t quotient;
    __asm__("divq %[d]" : "=a"(quotient), "=d"(remainder) : [d] "r"(divisor), "a"(low), "d"(high));
    return quotient;
#else
    const Uint128 dividend = (static_cast<Uint128>(high) << 64) | low;
    remainder = static_cast<uint64_t>(dividend % divisor);
    return static_cast<uint64_t>(dividend / divisor);
#endif
}

// Any 128-bit dividend by a 64-bit divisor, in as few hardware divisions as it needs.
inline Uint128 DivideBy64(Uint128 dividend, uint64_t divisor, uint64_t& remainder) {
    const uint64_t high = static_cast<uint64_t>(dividend >> 64);
    const uint64_t low = static_cast<uint64_t>(dividend);
    if (high == 0) {
        remainder = low % divisor;
        return low / divisor;
    }
    if (high < divisor) {
        return DivideNarrow(high, low, divisor, remainder);
    }
    const uint64_t upper = high / divisor;
    const uint64_t lower = DivideNarrow(high % divisor, low, divisor, remainder);
    return (static_cast<Uint128>(upper) << 64) | lower;
}

// An unsigned 256-bit integer, wide enough for any exact intermediate: a product of two
// coefficients (192 bits) or a coefficient moved up by 28 decimals (190 bits).
struct U256 {
    std::array<uint64_t, 4> word{}; // least significant first

    static U256 From(Uint128 value) {
        U256 result;
        result.word[0] = static_cast<uint64_t>(value);
        result.word[1] = static_cast<uint64_t>(value >> 64);
        return result;
    }

    static U256 Multiply(Uint128 a, Uint128 b) {
        const uint64_t a0 = static_cast<uint64_t>(a);
        const uint64_t a1 = static_cast<uint64_t>(a >> 64);
        const uint64_t b0 = static_cast<uint64_t>(b);
        const uint64_t b1 = static_cast<uint64_t>(b >> 64);
        const Uint128 p00 = static_cast<Uint128>(a0) * b0;
        const Uint128 p01 = static_cast<Uint128>(a0) * b1;
        const Uint128 p10 = static_cast<Uint128>(a1) * b0;
        const Uint128 p11 = static_cast<Uint128>(a1) * b1;
        const Uint128 middle =
            (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
        const Uint128 upper =
            (middle >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<uint64_t>(p11);
        U256 result;
        result.word[0] = static_cast<uint64_t>(p00);
        result.word[1] = static_cast<uint64_t>(middle);
        result.word[2] = static_cast<uint64_t>(upper);
        result.word[3] = static_cast<uint64_t>(upper >> 64) + static_cast<uint64_t>(p11 >> 64);
        return result;
    }

    // this * factor + addend; the caller keeps the result within 256 bits.
    void MultiplyAdd(uint64_t factor, uint64_t addend) {
        Uint128 carry = addend;
        for (uint64_t& w : word) {
            const Uint128 step = static_cast<Uint128>(w) * factor + carry;
            w = static_cast<uint64_t>(step);
            carry = step >> 64;
        }
    }

    void Add(const U256& other) {
        Uint128 carry = 0;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const Uint128 step = static_cast<Uint128>(word[i]) + other.word[i] + carry;
            word[i] = static_cast<uint64_t>(step);
            carry = step >> 64;
        }
    }

    // this - other for this >= other.
    void Subtract(const U256& other) {
        uint64_t borrow = 0;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const uint64_t w = word[i];
            const uint64_t taken = other.word[i] + borrow;
            borrow = (taken < borrow) || (w < taken) ? 1 : 0;
            word[i] = w - taken;
        }
    }

    // Divides in place and returns the remainder.
    uint64_t DivideSmall(uint64_t divisor) {
        uint64_t remainder = 0;
        for (std::size_t i = word.size(); i-- > 0;) {
            word[i] = DivideNarrow(remainder, word[i], divisor, remainder);
        }
        return remainder;
    }

    friend std::strong_ordering operator<=>(const U256& a, const U256& b) {
        for (std::size_t i = a.word.size(); i-- > 0;) {
            if (a.word[i] != b.word[i]) {
                return a.word[i] <=> b.word[i];
            }
        }
        return std::strong_ordering::equal;
    }
    friend bool operator==(const U256& a, const U256& b) = default;

    bool FitsCoefficient() const { return (word[3] | word[2] | (word[1] >> 32)) == 0; }
    Uint128 Low128() const { return (static_cast<Uint128>(word[1]) << 64) | word[0]; }

    int BitLength() const {
        for (std::size_t i = word.size(); i-- > 0;) {
            if (word[i] != 0) {
                return static_cast<int>(64 * i) + 64 - __builtin_clzll(word[i]);
            }
        }
        return 0;
    }
};

} // namespace hailstone::wide
