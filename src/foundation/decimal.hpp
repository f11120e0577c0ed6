// Exact decimal numbers for money, hit points, damage and prices.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

// An unsigned 128-bit integer; __extension__ keeps -Wpedantic quiet about the GCC type.
__extension__ typedef unsigned __int128 Uint128;

// A signed decimal value: a 96-bit unsigned coefficient divided by 10^scale, scale 0 to 28.
//
// The representation is part of every result: 1, 1.0 and 1.00 compare equal but print
// differently. Sums and differences keep the larger scale, products add the scales, and a
// quotient keeps only the decimals its remainder needs (480 / 2 is 240, 1 / 3 has 28 decimals).
// A result that does not fit in 96 bits is rounded once, half to even, to the largest scale at
// which it fits.
//
// Errors are exceptions and leave the operands unchanged: std::overflow_error when a result
// does not fit at all, std::domain_error on division by zero, std::invalid_argument for text
// that is not a number. Zero never carries a minus sign.
class Decimal {
public:
    static constexpr int kMaxScale = 28;
    static const Decimal Zero;
    static const Decimal One;
    static const Decimal MinusOne;
    static const Decimal MaxValue; // 79228162514264337593543950335
    static const Decimal MinValue; // -79228162514264337593543950335

    constexpr Decimal() noexcept = default;
    constexpr Decimal(int32_t value) noexcept : Decimal(static_cast<int64_t>(value)) {}
    constexpr Decimal(int64_t value) noexcept
        : low_(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value)),
          upper_(value < 0 ? kSignBit : 0) {}
    // Every other integer type converts exactly too (5LL, uint64_t{...}, size_t); bool does not.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, int32_t> &&
             !std::same_as<T, int64_t>) constexpr Decimal(T value) noexcept {
        if constexpr (std::signed_integral<T>) {
            *this = Decimal(static_cast<int64_t>(value));
        } else {
            low_ = static_cast<uint64_t>(value);
        }
    }

    // Builds a value from its parts; std::invalid_argument when the coefficient needs more
    // than 96 bits or the scale lies outside 0..28.
    static Decimal FromParts(Uint128 coefficient, int scale, bool negative);

    // Reads ".", "," and "-" text: blanks around it, one leading or trailing sign ("+" or
    // "-"), digits with "," between them before the point, one "." separator. More decimals
    // than fit are rounded half to even. std::invalid_argument for anything else,
    // std::overflow_error for a magnitude above MaxValue.
    static Decimal Parse(std::string_view text);
    // Parse without exceptions: empty when Parse would throw.
    static std::optional<Decimal> TryParse(std::string_view text) noexcept;

    // The plain text form: optional "-", the digits, "." before the last `scale` digits.
    // Trailing zeros stay (1.50), no group separators, no exponent. Parse reads it back to the
    // same value and scale.
    std::string ToString() const;

    // Nearest integer, halves to the even neighbour; scale 0.
    Decimal Round() const;
    // Truncates toward zero; std::overflow_error outside the int32_t range.
    int32_t ToInt32() const;
    // Nearest double to the exact value.
    double ToDouble() const;
    // Nearest float to ToDouble().
    float ToFloat() const;

    constexpr int Scale() const noexcept {
        return static_cast<int>((upper_ >> kScaleShift) & 0xFF);
    }
    constexpr bool IsNegative() const noexcept { return (upper_ & kSignBit) != 0; }
    constexpr bool IsZero() const noexcept { return (low_ | (upper_ & kHighMask)) == 0; }
    constexpr Uint128 Coefficient() const noexcept {
        return (static_cast<Uint128>(upper_ & kHighMask) << 64) | low_;
    }

    constexpr Decimal operator+() const noexcept { return *this; }
    constexpr Decimal operator-() const noexcept {
        Decimal negated = *this;
        if (!IsZero()) {
            negated.upper_ ^= kSignBit;
        }
        return negated;
    }

    friend inline Decimal operator+(const Decimal& a, const Decimal& b);
    friend inline Decimal operator-(const Decimal& a, const Decimal& b);
    friend inline Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(Decimal a, Decimal b);

    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }
    Decimal& operator++() { return *this += One; }
    Decimal& operator--() { return *this -= One; }
    Decimal operator++(int) {
        Decimal before = *this;
        ++*this;
        return before;
    }
    Decimal operator--(int) {
        Decimal before = *this;
        --*this;
        return before;
    }

    // By numeric value; the scale plays no part (1.0 == 1).
    friend inline bool operator==(const Decimal& a, const Decimal& b) noexcept;
    friend inline std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;

private:
    using U128 = Uint128;
    // upper_ holds the top 32 bits of the coefficient, the scale in bits 48-55 and the sign in
    // bit 63, so "same sign and scale" is one comparison of the top halves.
    static constexpr uint64_t kHighMask = 0xFFFF'FFFFu;
    static constexpr int kScaleShift = 48;
    static constexpr uint64_t kSignBit = uint64_t{1} << 63;
    static constexpr U128 kCoefficientLimit = static_cast<U128>(1) << 96;

    constexpr Decimal(U128 coefficient, int scale, bool negative) noexcept
        : low_(static_cast<uint64_t>(coefficient)),
          upper_(static_cast<uint64_t>(coefficient >> 64) |
                 (static_cast<uint64_t>(scale) << kScaleShift) |
                 (coefficient != 0 ? static_cast<uint64_t>(negative) << 63 : 0)) {}

    static constexpr bool SameSignAndScale(Decimal a, Decimal b) noexcept {
        return ((a.upper_ ^ b.upper_) >> 32) == 0;
    }

    // The rare paths of the inline operators: rescaling, rounding, wide intermediates.
    static Decimal AddSlow(Decimal a, Decimal b, bool subtract);
    static Decimal MultiplySlow(Decimal a, Decimal b);
    static std::weak_ordering CompareSlow(Decimal a, Decimal b) noexcept;

    uint64_t low_ = 0;
    uint64_t upper_ = 0;
};

inline constexpr Decimal Decimal::Zero{};
inline constexpr Decimal Decimal::One{1};
inline constexpr Decimal Decimal::MinusOne{-1};
inline constexpr Decimal Decimal::MaxValue{~static_cast<Uint128>(0) >> 32, 0, false};
inline constexpr Decimal Decimal::MinValue{~static_cast<Uint128>(0) >> 32, 0, true};

inline Decimal operator+(const Decimal& a, const Decimal& b) {
    if (Decimal::SameSignAndScale(a, b)) {
        // Add b's coefficient to a with a's sign and scale on top; a carry past 96 bits shows
        // as a change in those top bits.
        Decimal result = a;
        const Decimal::U128 sum =
            ((static_cast<Decimal::U128>(a.upper_) << 64) | a.low_) + b.Coefficient();
        result.low_ = static_cast<uint64_t>(sum);
        result.upper_ = static_cast<uint64_t>(sum >> 64);
        if (((result.upper_ ^ a.upper_) >> 32) == 0) {
            return result;
        }
    }
    return Decimal::AddSlow(a, b, false);
}

inline Decimal operator-(const Decimal& a, const Decimal& b) {
    if (Decimal::SameSignAndScale(a, b)) {
        // Same sign and scale: the difference always fits.
        const Decimal::U128 x = a.Coefficient();
        const Decimal::U128 y = b.Coefficient();
        const bool negative = a.IsNegative() != (x < y);
        return Decimal(x < y ? y - x : x - y, a.Scale(), negative);
    }
    return Decimal::AddSlow(a, b, true);
}

inline Decimal operator*(const Decimal& a, const Decimal& b) {
    // Both coefficients within 64 bits and the scales within 28: the 128-bit product is exact.
    if (((a.upper_ | b.upper_) & Decimal::kHighMask) == 0) {
        const Decimal::U128 product = static_cast<Decimal::U128>(a.low_) * b.low_;
        const int scale = a.Scale() + b.Scale();
        if (product < Decimal::kCoefficientLimit && scale <= Decimal::kMaxScale) {
            return Decimal(product, scale, a.IsNegative() != b.IsNegative());
        }
    }
    return Decimal::MultiplySlow(a, b);
}

inline bool operator==(const Decimal& a, const Decimal& b) noexcept {
    if (Decimal::SameSignAndScale(a, b)) {
        return a.low_ == b.low_ && a.upper_ == b.upper_;
    }
    return Decimal::CompareSlow(a, b) == 0;
}

inline std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    if (Decimal::SameSignAndScale(a, b)) {
        const Decimal::U128 x = a.Coefficient();
        const Decimal::U128 y = b.Coefficient();
        return a.IsNegative() ? y <=> x : x <=> y;
    }
    return Decimal::CompareSlow(a, b);
}

// Prints ToString(), so test failures and logs show the exact representation.
std::ostream& operator<<(std::ostream& out, Decimal value);

// The suffix form shown on blocks, prices and bonuses: values below 1000 as their text; from
// 1000 on, three digits with a magnitude letter, cut off, not rounded (1234 -> "1.23K",
// 999999 -> "999K", 10^24 and above show the three digits without a letter).
std::string GetSuffix(Decimal num);

// num multiplied by itself until there are p factors; p of 1 or less gives num itself.
Decimal DecPow(Decimal num, int32_t p);

// The smaller / larger of the two; on equal values the second, with its own representation.
inline Decimal DMin(Decimal d1, Decimal d2) {
    return d1 < d2 ? d1 : d2;
}
inline Decimal DMax(Decimal d1, Decimal d2) {
    return d1 > d2 ? d1 : d2;
}

} // namespace hailstone
