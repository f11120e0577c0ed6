// The text form of the decimal type, reading it back, and the suffix form shown in the game.
#include "foundation/decimal.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

const std::string kMax = "79228162514264337593543950335"; // 2^96 - 1
// The same number as kMax in binary form, for FromParts, so text and coefficient can be checked
// against each other.
const Uint128 kMaxCoefficient = (Uint128{1} << 96) - 1;
// The smallest value that does not fit in 64 bits.
const Uint128 kTwoTo64 = Uint128{1} << 64;
// The largest power of ten that fits in 64 bits, since 2^64 is about 1.8 * 10^19.
const Uint128 kTenTo19 = Uint128{10'000'000'000'000'000'000ULL};

// The count must not be negative: the cast would turn it into a huge length and the string
// constructor would throw.
std::string Zeros(int count) {
    return std::string(static_cast<std::size_t>(count), '0');
}

// Digits are padded with zeros up to the point, so 5 at scale 2 prints 0.05, and a zero shows its
// whole scale. The last row is 10^22 + 7 at scale 19: the long run of zeros inside the number must
// not be lost.
TEST(DecimalText, PrintsDigitsWithTheScaleAndNoGrouping) {
    const struct {
        Uint128 coefficient;
        int scale;
        bool negative;
        std::string expected;
    } cases[] = {
        {150, 2, false, "1.50"},
        {5, 2, false, "0.05"},
        {1234567, 0, false, "1234567"},
        {0, 0, false, "0"},
        {0, 3, false, "0.000"},
        {0, 2, true, "0.00"}, // zero has no sign
        {1, 0, true, "-1"},
        {5, 28, true, "-0." + Zeros(27) + "5"},
        {kMaxCoefficient, 0, false, kMax},
        {kMaxCoefficient, 28, false, "7.9228162514264337593543950335"},
        {kMaxCoefficient, 1, true, "-7922816251426433759354395033.5"},
        {kTwoTo64, 0, false, "18446744073709551616"},
        {kTenTo19, 0, false, "10000000000000000000"},
        {kTenTo19, 19, false, "1.0000000000000000000"},
        {kTenTo19 * 1000 + 7, 19, false, "1000.0000000000000000007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Decimal::FromParts(c.coefficient, c.scale, c.negative).ToString(), c.expected);
    }
}

// One sign may stand before or after the digits, and commas between whole digits are skipped
// wherever they stand, so 1,2,3 is 123. Leading zeros do not count towards the size, which lets
// forty of them precede a 1.
TEST(DecimalText, ReadsBlanksSignsGroupsAndThePoint) {
    const std::pair<std::string, std::string> cases[] = {
        {" 42 ", "42"},
        {"42", "42"},
        {"\t42\r\n", "42"},
        {"+42", "42"},
        {"-42", "-42"},
        {"42-", "-42"},
        {"42+", "42"},
        {" -42 ", "-42"},
        {" 42 - ", "-42"},
        {"1,234,567", "1234567"},
        {"1,2,3", "123"},
        {"1,234.50", "1234.50"},
        {"-1.50", "-1.50"},
        {".5", "0.5"},
        {"5.", "5"},
        {"007", "7"},
        {"0.000", "0.000"},
        {"-0", "0"},
        {"-0.00", "0.00"},
        {kMax, kMax},
        {"-" + kMax, "-" + kMax},
        {"79,228,162,514,264,337,593,543,950,335", kMax},
        {Zeros(40) + "1", "1"},
        {"0." + Zeros(27) + "1", "0." + Zeros(27) + "1"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(Decimal::Parse(text).ToString(), expected);
        // Must come before the dereference below, which is undefined for an empty optional. ASSERT
        // leaves the test here.
        ASSERT_TRUE(Decimal::TryParse(text).has_value());
        EXPECT_EQ(Decimal::TryParse(text)->ToString(), expected);
    }
}

// Every dropped digit counts, however far out. A 5 in the 29th decimal is a tie and goes to the
// even 0, but the same 5 with a 1 thirty-one places later is above the tie and gives 10^-28. With
// kMax before the point there is no room for any decimal.
TEST(DecimalText, RoundsDecimalsBeyondWhatFitsHalfToEven) {
    const std::pair<std::string, std::string> cases[] = {
        {"0." + Zeros(28) + "1", "0." + Zeros(28)},
        {"0." + Zeros(28) + "5", "0." + Zeros(28)},                         // tie, 0 is even
        {"0." + Zeros(27) + "15", "0." + Zeros(27) + "2"},                  // tie, 1 is odd
        {"0." + Zeros(28) + "5" + Zeros(30) + "1", "0." + Zeros(27) + "1"}, // just above a tie
        {"1." + Zeros(29), "1." + Zeros(28)},
        {kMax + ".4", kMax},
        {kMax + ".00", kMax},
        {"-" + kMax + ".49999", "-" + kMax},
        // ...033.5|5 rounds up to 2^96 at scale 1, so it is rounded at scale 0.
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Decimal::Parse(text).ToString(), expected);
    }
}

// Shows the limits of the leniency above: a comma needs a digit before it and may not follow the
// point, only one sign is allowed, and a blank may precede a trailing sign but not follow a
// leading one.
TEST(DecimalText, RejectsWhatIsNotANumber) {
    const std::vector<std::string> texts = {
        "",      " ",   "-",   "+",   ".",   "-.",    "1.2.3",        "1e5", "abc",
        "12a",   "--1", "+-1", "-1-", "1 2", ",1",    "1.2,3",        "- 1", "0x10",
        "1_000", "NaN", "1-2", "(1)", "1..", "+ 1 -", "\xEF\xBC\x91",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_THROW(Decimal::Parse(text), std::invalid_argument);
        EXPECT_FALSE(Decimal::TryParse(text).has_value());
    }
}

// These are well-formed numbers, so Parse reports std::overflow_error instead of
// std::invalid_argument. TryParse gives an empty optional for both kinds of failure.
TEST(DecimalText, RejectsMagnitudesAboveTheLargestValue) {
    const std::vector<std::string> texts = {
        "79228162514264337593543950336",
        "-79228162514264337593543950336",
        "1" + Zeros(29),
        "1" + Zeros(40) + ".5",
        kMax + ".5", // the tie rounds to the odd side, 2^96
        "79,228,162,514,264,337,593,543,950,336",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Decimal::Parse(text), std::overflow_error);
        EXPECT_FALSE(Decimal::TryParse(text).has_value());
    }
}

// Seven coefficients, six scales and two signs make 84 values. The scale is checked separately
// because == ignores it.
TEST(DecimalText, EveryTextFormReadsBackToTheSameValueAndScale) {
    const Uint128 coefficients[] = {0, 1, 5, 150, kTwoTo64, kTenTo19, kMaxCoefficient};
    for (const Uint128 coefficient : coefficients) {
        for (const int scale : {0, 1, 2, 19, 27, 28}) {
            for (const bool negative : {false, true}) {
                const Decimal value = Decimal::FromParts(coefficient, scale, negative);
                SCOPED_TRACE(value.ToString());
                const Decimal read = Decimal::Parse(value.ToString());
                EXPECT_EQ(read.ToString(), value.ToString());
                EXPECT_EQ(read.Scale(), scale);
                EXPECT_EQ(read, value);
            }
        }
    }
}

// Digits are cut off, not rounded: 1999 is 1.99K and 999999 stays 999K, never 1000K. Values below
// 1000, including all negative ones, print in full. From 10^24 on the number is still scaled down
// but has no letter, so the largest value, about 79.2 * 10^27, shows as 79.2.
TEST(DecimalSuffix, ShowsThreeDigitsAndTheMagnitudeLetter) {
    // Builds 10^exponent as text, a 1 followed by that many zeros, because the larger powers do
    // not fit in a 64-bit integer.
    const auto power = [](int exponent) {
        std::string digits = Zeros(exponent + 1);
        digits[0] = '1';
        return Decimal::Parse(digits);
    };
    const std::pair<Decimal, std::string> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1999, "1.99K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1.00M"},
        {1234567, "1.23M"},
        {98765432, "98.7M"},
        {123456789012LL, "123B"},
        {power(12), "1.00T"},
        {power(15), "1.00Qa"},
        {power(18), "1.00Qi"},
        {power(21), "1.00S"},
        {Decimal(999) * power(21), "999S"},
        {Decimal::Parse("99999999999999999999999"), "99.9S"},
        {power(24), "1.00"},
        {power(27), "1.00"},
        {Decimal::MaxValue, "79.2"},
        {-5000, "-5000"},
        {-1000000, "-1000000"},
        {Decimal::MinValue, "-" + kMax},
        {Decimal::Parse("999.99"), "999.99"},
    };
    for (const auto& [num, expected] : cases) {
        SCOPED_TRACE(num.ToString());
        EXPECT_EQ(GetSuffix(num), expected);
    }
}

} // namespace
} // namespace hailstone
