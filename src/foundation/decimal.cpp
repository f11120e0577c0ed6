#include "foundation/decimal.hpp"

#include "foundation/wide_uint.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>

namespace hailstone {

namespace {

using U128 = Uint128;
using wide::DivideBy64;
using wide::U256;

constexpr U128 kCoefficientLimit = static_cast<U128>(1) << 96;
constexpr U128 kMaxCoefficient = kCoefficientLimit - 1;
constexpr int kMaxScale = Decimal::kMaxScale;
// Most decimals one step of the long division adds; 10^19 still fits in 64 bits.
constexpr int kMaxDigitsPerStep = 19;

constexpr std::array<U128, 39> MakePowersOfTen() {
    std::array<U128, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}
constexpr std::array<U128, 39> kPow10 = MakePowersOfTen();

// kMaxBeforeShift[j]: the largest coefficient that can take j more decimal digits and still
// fit in 96 bits.
constexpr std::array<U128, kMaxScale + 1> MakeMaxBeforeShift() {
    std::array<U128, kMaxScale + 1> limits{};
    for (std::size_t j = 0; j < limits.size(); ++j) {
        limits[j] = kMaxCoefficient / kPow10[j];
    }
    return limits;
}
constexpr std::array<U128, kMaxScale + 1> kMaxBeforeShift = MakeMaxBeforeShift();

int BitLength(U128 value) {
    const uint64_t high = static_cast<uint64_t>(value >> 64);
    const uint64_t low = static_cast<uint64_t>(value);
    return high != 0 ? 128 - __builtin_clzll(high) : low != 0 ? 64 - __builtin_clzll(low) : 0;
}

// How many more decimal digits the coefficient can take and stay within 96 bits.
int DigitsThatStillFit(U128 coefficient) {
    if (coefficient == 0) {
        return kMaxScale;
    }
    const int bits = BitLength(coefficient);
    // floor(bits * log10(2)) is the digit count or one below it.
    const int estimate = (bits * 1233) >> 12;
    const int length = estimate + (coefficient >= kPow10[estimate] ? 1 : 0);
    // 29 digits fit when they stay at or below 2^96 - 1, 28 always do.
    int room = std::min(29 - length, kMaxScale);
    if (room > 0 && coefficient > kMaxBeforeShift[room]) {
        --room;
    }
    return room;
}

uint64_t Pow10Small(int exponent) {
    return static_cast<uint64_t>(kPow10[exponent]);
}

// The double nearest coefficient / 10^scale (ties to even), as reading its exact text would give,
// without the text: the coefficient is moved up by enough bits that the integer quotient holds
// the 53 bits kept and the ones that decide the rounding, and what the division leaves over
// tells a tie from a value past it.
double NearestDouble(U128 coefficient, int scale) {
    if (coefficient == 0) {
        return 0.0;
    }
    constexpr int kKeptBits = 53;
    // Three more than kept: a quotient of at least 56 bits has a rounding bit and two below it.
    const int shift =
        std::max(0, kKeptBits + 3 + BitLength(kPow10[scale]) - BitLength(coefficient));
    wide::U256 quotient = wide::U256::From(coefficient);
    for (int left = shift; left > 0; left -= 32) {
        quotient.MultiplyAdd(uint64_t{1} << std::min(left, 32), 0);
    }
    // Long division by 10^scale in steps that fit a word, each from the highest word in use.
    bool inexact = false;
    for (int left = scale; left > 0; left -= kMaxDigitsPerStep) {
        const uint64_t divisor = Pow10Small(std::min(left, kMaxDigitsPerStep));
        uint64_t remainder = 0;
        for (std::size_t i = (static_cast<std::size_t>(quotient.BitLength()) + 63) / 64; i-- > 0;) {
            quotient.word[i] = wide::DivideNarrow(remainder, quotient.word[i], divisor, remainder);
        }
        inexact = inexact || remainder != 0;
    }
    // Below 2^96 when nothing was shifted and below 2^57 when something was: 128 bits hold it.
    const U128 whole = quotient.Low128();
    const int dropped = BitLength(whole) - kKeptBits;
    U128 kept = whole >> dropped;
    const U128 rest = whole & ((U128{1} << dropped) - 1);
    const U128 half = U128{1} << (dropped - 1);
    if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) {
        kept += 1; // may reach 2^53, which a double still holds exactly
    }
    return std::ldexp(static_cast<double>(kept), dropped - shift);
}

// The coefficient of `value` moved up to `scale` (>= its own) as an exact wide integer.
U256 AlignedMagnitude(Decimal value, int scale) {
    const int shift = scale - value.Scale();
    if (shift == 0) {
        return U256::From(value.Coefficient());
    }
    return U256::Multiply(value.Coefficient(), kPow10[shift]);
}

// Drops decimal digits from an exact magnitude while remembering enough to round it half to
// even afterwards: the last remainder against its divisor, and whether any earlier digit was
// not zero.
class DigitDropper {
public:
    explicit DigitDropper(const U256& magnitude) : value_(magnitude) {}

    void Drop(int digits) {
        while (digits > 0) {
            const int step = std::min(digits, kMaxDigitsPerStep);
            sticky_ = sticky_ || remainder_ != 0;
            divisor_ = Pow10Small(step);
            remainder_ = value_.DivideSmall(divisor_);
            digits -= step;
        }
    }

    const U256& Truncated() const { return value_; }

    bool RoundsUp() const {
        if (divisor_ == 1) {
            return false;
        }
        const U128 twice = static_cast<U128>(remainder_) * 2;
        if (twice != divisor_) {
            return twice > divisor_;
        }
        return sticky_ || (value_.word[0] & 1) != 0;
    }

private:
    U256 value_;
    uint64_t divisor_ = 1;
    uint64_t remainder_ = 0;
    bool sticky_ = false;
};

// Rounds an exact magnitude at `scale` once, half to even, to the largest scale not above
// `maxScale` at which the coefficient fits in 96 bits. False when it fits not even at scale 0.
bool RoundToFit(const U256& magnitude, int scale, int maxScale, bool negative, Decimal& result) {
    int target = std::min(scale, maxScale);
    DigitDropper dropper(magnitude);
    dropper.Drop(scale - target);
    while (!dropper.Truncated().FitsCoefficient()) {
        if (target == 0) {
            return false;
        }
        // Jump close to the first digit count that fits, never past it: each decimal digit
        // is at least three bits.
        const int excessBits = dropper.Truncated().BitLength() - 97;
        const int digits = std::min(1 + std::max(0, excessBits * 77 / 256), target);
        dropper.Drop(digits);
        target -= digits;
    }
    U128 coefficient = dropper.Truncated().Low128();
    if (dropper.RoundsUp()) {
        ++coefficient;
        if (coefficient == kCoefficientLimit) {
            // 2^96 - 1 rounded up: one decimal fewer, and the dropped ...5 plus a non-zero
            // tail always rounds up again.
            if (target == 0) {
                return false;
            }
            coefficient = kMaxCoefficient / 10 + 1;
            --target;
        }
    }
    result = Decimal::FromParts(coefficient, target, negative);
    return true;
}

Decimal RoundToFitOrThrow(const U256& magnitude, int scale, int maxScale, bool negative,
                          const char* what) {
    Decimal result;
    if (!RoundToFit(magnitude, scale, maxScale, negative, result)) {
        throw std::overflow_error(what);
    }
    return result;
}

// Divides by one fixed divisor, with the one-instruction path when it fits in 64 bits.
class Divider {
public:
    explicit Divider(U128 divisor) : divisor_(divisor), narrow_((divisor >> 64) == 0) {}

    U128 DivMod(U128 dividend, U128& remainder) const {
        if (narrow_) {
            uint64_t rest;
            const U128 quotient = DivideBy64(dividend, static_cast<uint64_t>(divisor_), rest);
            remainder = rest;
            return quotient;
        }
        remainder = dividend % divisor_;
        return dividend / divisor_;
    }

    // How many decimals a remainder (below the divisor) can take without leaving 128 bits.
    int DigitsPerStep() const { return narrow_ ? kMaxDigitsPerStep : 9; }
    U128 Value() const { return divisor_; }

private:
    U128 divisor_;
    bool narrow_;
};

// The exact quotient's decimals in one step, when there is one that fits: the remainder over a
// divisor of 64 bits or fewer ends after k decimals exactly when the divisor is 2^p * 5^q * m
// with m dividing the remainder, and then k = max(p, q) decimals, shortened by their trailing
// zeros, are remainder / m * 2^(k - p) * 5^(k - q): no division, and no zeros to strip from
// the whole coefficient (as the long division would, one 128-bit division per zero). Appends
// them and returns true; false leaves everything as it was, for the long division.
bool ExactDecimals(const Divider& divider, U128& quotient, U128& remainder, int& scale) {
    const U128 wideDivisor = divider.Value();
    if ((wideDivisor >> 64) != 0) {
        return false;
    }
    const auto divisor = static_cast<uint64_t>(wideDivisor);
    const int twos = __builtin_ctzll(divisor);
    uint64_t rest = divisor >> twos;
    int fives = 0;
    while (rest % 5 == 0) {
        rest /= 5;
        ++fives;
    }
    const auto small = static_cast<uint64_t>(remainder); // below the divisor
    if (small % rest != 0) {
        return false; // the decimals never end
    }
    int digits = std::max(twos, fives);
    if (digits > kMaxDigitsPerStep || scale + digits > kMaxScale) {
        return false;
    }
    // Below 10^digits, so within 64 bits.
    uint64_t decimals = small / rest;
    for (int i = twos; i < digits; ++i) {
        decimals *= 2;
    }
    for (int i = fives; i < digits; ++i) {
        decimals *= 5;
    }
    while (decimals % 10 == 0) {
        decimals /= 10;
        --digits;
    }
    if (quotient > kMaxBeforeShift[digits]) {
        return false;
    }
    const U128 shifted = quotient * kPow10[digits] + decimals;
    if (shifted > kMaxCoefficient) {
        return false;
    }
    quotient = shifted;
    remainder = 0;
    scale += digits;
    return true;
}

// Writes the text form into `out` (at least 32 characters) and returns its length.
int WriteText(Decimal value, char* out) {
    char digits[40];
    char* const end = digits + sizeof digits;
    char* first = end;
    const auto writeBlock = [&](uint64_t block, int width) {
        for (int i = 0; i < width; ++i) {
            *--first = static_cast<char>('0' + block % 10);
            block /= 10;
        }
    };
    U128 coefficient = value.Coefficient();
    if ((coefficient >> 64) != 0) {
        uint64_t lowBlock;
        coefficient = DivideBy64(coefficient, Pow10Small(19), lowBlock);
        writeBlock(lowBlock, 19);
    }
    // The rest fits in 64 bits.
    char block[20];
    const auto [blockEnd, ec] =
        std::to_chars(block, block + sizeof block, static_cast<uint64_t>(coefficient));
    (void)ec;
    const std::size_t blockLength = static_cast<std::size_t>(blockEnd - block);
    if (!(coefficient == 0 && first != end)) {
        first -= blockLength;
        std::memcpy(first, block, blockLength);
    }
    const int scale = value.Scale();
    while (end - first < scale + 1) {
        *--first = '0';
    }
    const int digitCount = static_cast<int>(end - first);
    int length = 0;
    if (value.IsNegative()) {
        out[length++] = '-';
    }
    const int integerDigits = digitCount - scale;
    std::memcpy(out + length, first, static_cast<std::size_t>(integerDigits));
    length += integerDigits;
    if (scale > 0) {
        out[length++] = '.';
        std::memcpy(out + length, first + integerDigits, static_cast<std::size_t>(scale));
        length += scale;
    }
    return length;
}

enum class ParseResult { ok, invalid, overflow };

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

ParseResult ParseText(std::string_view text, Decimal& result) {
    // Decimals beyond the 28 a value can hold only decide the rounding; past this many they are
    // reduced to "some digit was not zero".
    constexpr int kKeptDecimals = kMaxScale + 2;
    constexpr int kMaxIntegerDigits = 29;

    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    bool signSeen = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        signSeen = true;
        ++i;
    }
    U256 digits;
    bool anyDigit = false;
    bool afterPoint = false;
    bool tooLarge = false;
    bool droppedNonZero = false;
    int integerDigits = 0; // after leading zeros
    int decimals = 0;
    for (; i < size; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            const uint64_t digit = static_cast<uint64_t>(c - '0');
            if (!afterPoint) {
                if (integerDigits == 0 && digit == 0) {
                    continue;
                }
                if (++integerDigits > kMaxIntegerDigits) {
                    tooLarge = true;
                    continue;
                }
                digits.MultiplyAdd(10, digit);
            } else if (decimals < kKeptDecimals) {
                digits.MultiplyAdd(10, digit);
                ++decimals;
            } else if (digit != 0) {
                droppedNonZero = true;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == ',' && anyDigit && !afterPoint) {
            // Group separators are accepted anywhere between the integer digits.
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return ParseResult::invalid;
    }
    for (; i < size; ++i) {
        const char c = text[i];
        if (!signSeen && (c == '+' || c == '-')) {
            negative = c == '-';
            signSeen = true;
        } else if (!IsBlank(c)) {
            return ParseResult::invalid;
        }
    }
    if (tooLarge) {
        return ParseResult::overflow;
    }
    if (droppedNonZero) {
        // A trailing 1 past the rounding position stands for the dropped non-zero tail.
        digits.MultiplyAdd(10, 1);
        ++decimals;
    }
    if (decimals <= kMaxScale && digits.FitsCoefficient()) {
        result = Decimal::FromParts(digits.Low128(), decimals, negative);
        return ParseResult::ok;
    }
    return RoundToFit(digits, decimals, kMaxScale, negative, result) ? ParseResult::ok
                                                                     : ParseResult::overflow;
}

} // namespace

Decimal Decimal::FromParts(Uint128 coefficient, int scale, bool negative) {
    if (coefficient >= kCoefficientLimit || scale < 0 || scale > kMaxScale) {
        throw std::invalid_argument("Decimal coefficient above 96 bits or scale outside 0..28");
    }
    return Decimal(coefficient, scale, negative);
}

Decimal Decimal::AddSlow(Decimal a, Decimal b, bool subtract) {
    const bool bNegative = b.IsNegative() != subtract;
    const int scale = std::max(a.Scale(), b.Scale());
    if (a.Scale() == b.Scale()) {
        const U128 x = a.Coefficient();
        const U128 y = b.Coefficient();
        if (a.IsNegative() != bNegative) {
            return Decimal(x < y ? y - x : x - y, scale, x < y ? bNegative : a.IsNegative());
        }
        const U128 sum = x + y;
        if (sum < kCoefficientLimit) {
            return Decimal(sum, scale, bNegative);
        }
        return RoundToFitOrThrow(U256::From(sum), scale, scale, bNegative, "Decimal sum overflow");
    }
    U256 x = AlignedMagnitude(a, scale);
    const U256 y = AlignedMagnitude(b, scale);
    bool negative = a.IsNegative();
    if (a.IsNegative() == bNegative) {
        x.Add(y);
    } else if (x >= y) {
        x.Subtract(y);
    } else {
        U256 difference = y;
        difference.Subtract(x);
        x = difference;
        negative = bNegative;
    }
    if (x.FitsCoefficient()) {
        return Decimal(x.Low128(), scale, negative);
    }
    return RoundToFitOrThrow(x, scale, scale, negative, "Decimal sum overflow");
}

Decimal Decimal::MultiplySlow(Decimal a, Decimal b) {
    const U256 product = U256::Multiply(a.Coefficient(), b.Coefficient());
    return RoundToFitOrThrow(product, a.Scale() + b.Scale(), kMaxScale,
                             a.IsNegative() != b.IsNegative(), "Decimal product overflow");
}

std::weak_ordering Decimal::CompareSlow(Decimal a, Decimal b) noexcept {
    // Zero is never negative, so different signs decide alone.
    if (a.IsNegative() != b.IsNegative()) {
        return a.IsNegative() ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    const int scale = std::max(a.Scale(), b.Scale());
    const std::strong_ordering magnitude =
        AlignedMagnitude(a, scale) <=> AlignedMagnitude(b, scale);
    return a.IsNegative() ? 0 <=> magnitude : magnitude <=> 0;
}

Decimal operator/(Decimal a, Decimal b) {
    if (b.IsZero()) {
        throw std::domain_error("Decimal division by zero");
    }
    const bool negative = a.IsNegative() != b.IsNegative();
    const Divider divider(b.Coefficient());
    U128 remainder;
    U128 quotient = divider.DivMod(a.Coefficient(), remainder);
    int scale = a.Scale() - b.Scale();

    // Appends `digits` decimals of the long division to the quotient; the caller has checked
    // that quotient * 10^digits fits in 96 bits.
    const auto appendDigits = [&](int digits) {
        const U128 next = divider.DivMod(remainder * kPow10[digits], remainder);
        quotient = quotient * kPow10[digits] + next;
        scale += digits;
    };

    // A negative starting scale: the quotient is an integer times 10^-scale.
    while (scale < 0) {
        const int digits = std::min(-scale, divider.DigitsPerStep());
        if (quotient > kMaxBeforeShift[digits]) {
            throw std::overflow_error("Decimal quotient overflow");
        }
        appendDigits(digits);
        if (quotient > kMaxCoefficient) {
            throw std::overflow_error("Decimal quotient overflow");
        }
    }
    const int startScale = scale;

    if (remainder != 0 && ExactDecimals(divider, quotient, remainder, scale)) {
        return Decimal(quotient, scale, negative);
    }

    // Further decimals only while a remainder is left, up to 28 or as many as 96 bits hold.
    while (remainder != 0 && scale < kMaxScale) {
        const int digits =
            std::min({kMaxScale - scale, divider.DigitsPerStep(), DigitsThatStillFit(quotient)});
        if (digits == 0) {
            break;
        }
        const U128 savedQuotient = quotient;
        const U128 savedRemainder = remainder;
        appendDigits(digits);
        if (quotient <= kMaxCoefficient) {
            continue;
        }
        // The last digit overflowed the coefficient: one fewer fits, and then it is full.
        quotient = savedQuotient;
        remainder = savedRemainder;
        scale -= digits;
        if (digits > 1) {
            appendDigits(digits - 1);
        }
        break;
    }

    if (remainder == 0) {
        // A step of several digits may have gone past the exact end; exact quotients get no
        // trailing zeros of their own.
        while (scale > startScale && quotient % 10 == 0) {
            quotient /= 10;
            --scale;
        }
        return Decimal(quotient, scale, negative);
    }
    const U128 twice = remainder * 2;
    const U128 divisor = divider.Value();
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
        ++quotient;
        if (quotient == kCoefficientLimit) {
            if (scale == startScale) {
                throw std::overflow_error("Decimal quotient overflow");
            }
            // 2^96 - 1 plus a half or more: one decimal fewer, rounded up again.
            quotient = kMaxCoefficient / 10 + 1;
            --scale;
        }
    }
    return Decimal(quotient, scale, negative);
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal result;
    switch (ParseText(text, result)) {
    case ParseResult::ok:
        return result;
    case ParseResult::overflow:
        throw std::overflow_error("Decimal text above the largest value: " + std::string(text));
    case ParseResult::invalid:
        break;
    }
    throw std::invalid_argument("Not a decimal number: \"" + std::string(text) + "\"");
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) noexcept {
    Decimal result;
    if (ParseText(text, result) != ParseResult::ok) {
        return std::nullopt;
    }
    return result;
}

std::string Decimal::ToString() const {
    char text[40];
    return std::string(text, static_cast<std::size_t>(WriteText(*this, text)));
}

Decimal Decimal::Round() const {
    const int scale = Scale();
    if (scale == 0) {
        return *this;
    }
    const U128 divisor = kPow10[scale];
    const U128 coefficient = Coefficient();
    U128 quotient = coefficient / divisor;
    const U128 twice = (coefficient % divisor) * 2;
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
        ++quotient;
    }
    return Decimal(quotient, 0, IsNegative());
}

int32_t Decimal::ToInt32() const {
    const U128 truncated = Coefficient() / kPow10[Scale()];
    const U128 limit = IsNegative() ? U128{1} << 31 : (U128{1} << 31) - 1;
    if (truncated > limit) {
        throw std::overflow_error("Decimal " + ToString() + " outside the int32 range");
    }
    const int64_t magnitude = static_cast<int64_t>(truncated);
    return static_cast<int32_t>(IsNegative() ? -magnitude : magnitude);
}

double Decimal::ToDouble() const {
    static constexpr std::array<double, 23> kExactPowers = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const U128 coefficient = Coefficient();
    const int scale = Scale();
    // Both operands exact in a double: the one rounding of the division gives the nearest.
    if (coefficient < (U128{1} << 53) && scale < static_cast<int>(kExactPowers.size())) {
        const double magnitude = static_cast<double>(coefficient) / kExactPowers[scale];
        return IsNegative() ? -magnitude : magnitude;
    }
    const double magnitude = NearestDouble(coefficient, scale);
    return IsNegative() ? -magnitude : magnitude;
}

float Decimal::ToFloat() const {
    return static_cast<float>(ToDouble());
}

std::ostream& operator<<(std::ostream& out, Decimal value) {
    return out << value.ToString();
}

std::string GetSuffix(Decimal num) {
    char text[40];
    const int length = WriteText(num, text);
    if (num < Decimal(1000)) {
        return std::string(text, static_cast<std::size_t>(length));
    }
    static constexpr std::array<std::string_view, 8> kSuffixes = {"",  "K",  "M",  "B",
                                                                  "T", "Qa", "Qi", "S"};
    const int group = (length - 1) / 3;
    const std::string_view suffix =
        group < static_cast<int>(kSuffixes.size()) ? kSuffixes[group] : std::string_view{};
    // Three characters of the text and the point, cut off, not rounded.
    char form[8];
    switch (length % 3) {
    case 1:
        form[0] = text[0];
        form[1] = '.';
        form[2] = text[1];
        form[3] = text[2];
        break;
    case 2:
        form[0] = text[0];
        form[1] = text[1];
        form[2] = '.';
        form[3] = text[2];
        break;
    default:
        form[0] = text[0];
        form[1] = text[1];
        form[2] = text[2];
        return std::string(form, 3).append(suffix);
    }
    return std::string(form, 4).append(suffix);
}

Decimal DecPow(Decimal num, int32_t p) {
    if (p <= 1) {
        return num;
    }
    if (num.Scale() != 0) {
        // Each product rounds on its own when the scale runs past 28, so the order of the
        // multiplications shows in the result: keep it one factor at a time.
        Decimal result = num;
        for (int32_t i = 1; i < p; ++i) {
            result = result * num;
        }
        return result;
    }
    // Integers multiply exactly or overflow, so squaring gives the same result sooner. From the
    // top bit down, every partial power stays at or below |num|^p.
    Decimal result = num;
    for (int bit = 30 - __builtin_clz(static_cast<uint32_t>(p)); bit >= 0; --bit) {
        result = result * result;
        if ((static_cast<uint32_t>(p) >> bit) & 1U) {
            result = result * num;
        }
    }
    return result;
}

} // namespace hailstone
