// Conversions of floating-point results into integers that hold, rather than wrap or fail, where
// a value lies beyond the integer's range: the game's formulas truncate floats toward zero, and a
// stored value in range may still take a product past 32 bits.
#pragma once

#include "foundation/decimal.hpp"

#include <concepts>
#include <cstdint>
#include <limits>

namespace hailstone {

// `value` truncated toward zero; beyond the range of T the nearest end, and NaN gives 0.
template <std::integral T, std::floating_point F>
constexpr T TruncateSaturated(F value) noexcept {
    // Both ends of T are powers of two (or one less), so they are exact as F and the comparisons
    // below decide without rounding.
    // NOLINTNEXTLINE(bugprone-integer-division): half of the largest, rounded up, on purpose
    constexpr F kAboveLargest = static_cast<F>(std::numeric_limits<T>::max() / 2 + 1) * F(2);
    constexpr F kSmallest = static_cast<F>(std::numeric_limits<T>::min());
    if (!(value == value)) {
        return 0;
    }
    if (value >= kAboveLargest) {
        return std::numeric_limits<T>::max();
    }
    if (value < kSmallest) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(value);
}

// `value` truncated toward zero to 32 bits, where ToInt32 would fail the nearest end.
inline int32_t TruncateSaturated32(const Decimal& value) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
    if (value >= Decimal(kLargest)) {
        return kLargest;
    }
    if (value <= Decimal(kSmallest)) {
        return kSmallest;
    }
    return value.ToInt32();
}

} // namespace hailstone
