// Arithmetic, comparison, rounding and conversions of the exact decimal type. Expected values are
// worked out from the rules: exact result, then one rounding half to even where 96 bits or 28
// decimals run out. Results are compared as text, so a wrong scale shows (2.50 is not 2.5).
#include "foundation/decimal.hpp"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// The last digit is odd, which decides the ties around it: kMax - 0.5 goes down to the even
// ...334, while kMax + 0.5 goes up to 2^96, which no longer fits.
const std::string kMax = "79228162514264337593543950335";   // 2^96 - 1
// Coefficient 1 at the largest scale, 28. Anything smaller must round to this value or to zero.
const std::string kTiny = "0.0000000000000000000000000001"; // 10^-28

// The scale of the text is kept, so D("1.50") and D("1.5") are different inputs with equal values.
// Malformed text throws std::invalid_argument.
Decimal D(const std::string& text) {
    return Decimal::Parse(text);
}

// The order matters: CheckArithmetic uses the numeric value as an index into kOpNames, so a new
// operation needs its name at the same position there and a case in Apply.
enum class Op { add, subtract, multiply, divide };

struct ArithmeticCase {
    std::string a;
    Op op;
    std::string b;
    std::string expected; // text of the result, or "overflow" / "divide-by-zero"
};

// The last return is reached only by a value that is none of the four enumerators. It would give a
// plain zero, not an error.
Decimal Apply(Decimal a, Op op, Decimal b) {
    switch (op) {
    case Op::add:
        return a + b;
    case Op::subtract:
        return a - b;
    case Op::multiply:
        return a * b;
    case Op::divide:
        return a / b;
    }
    return {};
}

// Runs each row through Apply and compares text, so a result with the right value but the wrong
// scale fails. The checks are EXPECT macros, so one wrong row does not hide the rows after it.
void CheckArithmetic(const std::vector<ArithmeticCase>& cases) {
    static const char* const kOpNames[] = {" + ", " - ", " * ", " / "};
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.a + kOpNames[static_cast<int>(c.op)] + c.b);
        // Both operands are parsed outside EXPECT_THROW. An exception from reading a badly written
        // row therefore cannot pass for the overflow or division error that the row expects.
        const Decimal a = D(c.a);
        const Decimal b = D(c.b);
        // The two words stand for exception types. std::overflow_error is a runtime_error and
        // std::domain_error a logic_error, so neither can satisfy the check for the other.
        if (c.expected == "overflow") {
            EXPECT_THROW(Apply(a, c.op, b), std::overflow_error);
        } else if (c.expected == "divide-by-zero") {
            EXPECT_THROW(Apply(a, c.op, b), std::domain_error);
        } else {
            EXPECT_EQ(Apply(a, c.op, b).ToString(), c.expected);
        }
    }
}

// The limits are the risky inputs: the magnitude of INT32_MIN or INT64_MIN has no positive
// counterpart in its own type, and UINT64_MAX would turn into -1 if it passed through a signed
// 64-bit value.
TEST(DecimalConstruction, IntegersAreExactWithScaleZero) {
    EXPECT_EQ(Decimal().ToString(), "0");
    EXPECT_EQ(Decimal::Zero.Scale(), 0);
    EXPECT_EQ(Decimal(int32_t{42}).ToString(), "42");
    EXPECT_EQ(Decimal(INT32_MIN).ToString(), "-2147483648");
    EXPECT_EQ(Decimal(INT32_MAX).ToString(), "2147483647");
    EXPECT_EQ(Decimal(INT64_MIN).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(INT64_MAX).ToString(), "9223372036854775807");
    EXPECT_EQ(Decimal(UINT64_MAX).ToString(), "18446744073709551615");
    // Where int64_t is long, long long is a distinct type of the same width, so this line also
    // needs a constructor that takes it without ambiguity.
    EXPECT_EQ(Decimal(-7LL).ToString(), "-7");
    EXPECT_EQ(Decimal::MaxValue.ToString(), kMax);
    EXPECT_EQ(Decimal::MinValue.ToString(), "-" + kMax);
}

// Plain integers must convert implicitly on either side of an operator. With 150, the first
// expression goes 300, then 300 / 4 = 75, and the second 300 - 1 = 299.
TEST(DecimalConstruction, IntegersMixWithDecimalsInExpressions) {
    Decimal price = 150;
    EXPECT_EQ((price * 2 / 4).ToString(), "75");
    EXPECT_EQ((2 * price - 1).ToString(), "299");
    EXPECT_TRUE(price > 100);
    EXPECT_TRUE(100 < price);
    EXPECT_TRUE(price == 150);
    price -= 200;
    EXPECT_EQ(price.ToString(), "-50");
    Decimal count = 0;
    // The results of both increment forms are discarded, so only their effect on count is checked,
    // not what they return.
    ++count;
    count++;
    EXPECT_EQ(count.ToString(), "2");
    --count;
    EXPECT_EQ(count.ToString(), "1");
}

// A value is coefficient / 10^scale with a separate sign, so 150 at scale 2 is 1.50. The
// coefficient must stay below 2^96 and the scale within 0 to 28; the three failing calls sit one
// step outside those limits.
TEST(DecimalConstruction, FromPartsRejectsWhatDoesNotFit) {
    EXPECT_EQ(Decimal::FromParts(150, 2, false).ToString(), "1.50");
    EXPECT_EQ(Decimal::FromParts(Decimal::MaxValue.Coefficient(), 28, true).ToString(),
              "-7.9228162514264337593543950335");
    EXPECT_THROW(Decimal::FromParts(Uint128{1} << 96, 0, false), std::invalid_argument);
    EXPECT_THROW(Decimal::FromParts(1, 29, false), std::invalid_argument);
    EXPECT_THROW(Decimal::FromParts(1, -1, false), std::invalid_argument);
}

// The operand with fewer decimals is brought to the other's scale before adding: 1.50 + 1 is 150 +
// 100 = 250 at scale 2, hence 2.50. Cancelling out does not shrink the scale, so 1.5 - 1.5 is 0.0.
// The row ending in ...551616 carries past 64 bits.
TEST(DecimalArithmetic, SumsKeepTheLargerScale) {
    CheckArithmetic({
        {"1.50", Op::add, "1", "2.50"},
        {"1", Op::add, "1.50", "2.50"},
        {"0.1", Op::add, "0.2", "0.3"},
        {"1.5", Op::subtract, "1.5", "0.0"},
        {"-1.25", Op::add, "1", "-0.25"},
        {"5", Op::subtract, "7.000", "-2.000"},
        {"-3", Op::add, "-4", "-7"},
        {"-3", Op::subtract, "-4", "1"},
        {"3", Op::add, "-4", "-1"},
        {"480", Op::subtract, "480", "0"},
        {"18446744073709551615", Op::add, "1", "18446744073709551616"},
        {kMax, Op::add, "-" + kMax, "0"},
        {kTiny, Op::add, kTiny, "0.0000000000000000000000000002"},
    });
}

// When the exact sum is too wide at the larger scale, decimals are given up until it fits. For
// ...5033.5 + 0.1 the coefficient would be exactly 2^96, one too many, so ...5033.6 is rounded at
// scale 0 to ...5034. Rounding in two steps could turn a near-tie into a tie and pick the wrong
// neighbour.
TEST(DecimalArithmetic, SumsThatNoLongerFitRoundOnceHalfToEven) {
    const std::string maxAtScale1 = "7922816251426433759354395033.5"; // coefficient 2^96 - 1
    CheckArithmetic({
        // At scale 1 the coefficient needs more than 96 bits; at scale 0 it fits.
        {kMax, Op::add, "0.4", kMax},
        {kMax, Op::subtract, "0.5", "79228162514264337593543950334"}, // tie, 4 is even
        {kMax, Op::add, "-" + kTiny, kMax},
        {maxAtScale1, Op::add, "0.1", "7922816251426433759354395034"},
        {maxAtScale1, Op::add, "1.0", "7922816251426433759354395034"}, // ...034.5, tie
        {maxAtScale1, Op::add, "2.0", "7922816251426433759354395036"}, // ...035.5, tie
        {"-" + maxAtScale1, Op::subtract, "2.0", "-7922816251426433759354395036"},
        // Not even scale 0 holds it.
        {kMax, Op::add, "1", "overflow"},
        {kMax, Op::add, "0.5", "overflow"}, // ...335.5 rounds to the odd side: 2^96
        {"-" + kMax, Op::subtract, "1", "overflow"},
        {"-" + kMax, Op::add, "-0.6", "overflow"},
    });
}

// Coefficients multiply and scales add, with trailing zeros kept: 1.50 * 1.50 is 150 * 150 = 22500
// at scale 4, hence 2.2500. A zero product carries no minus sign, even for 0 * -5.
TEST(DecimalArithmetic, ProductsAddTheScales) {
    CheckArithmetic({
        {"1.5", Op::multiply, "2", "3.0"},
        {"1.50", Op::multiply, "1.50", "2.2500"},
        {"2.5", Op::multiply, "2.5", "6.25"},
        {"-2", Op::multiply, "3", "-6"},
        {"-2", Op::multiply, "-0.5", "1.0"},
        {"0", Op::multiply, "-5", "0"},
        {"100000000000000", Op::multiply, "100000000000000", "10000000000000000000000000000"},
        {"281474976710655", Op::multiply, "281474976710657", kMax}, // (2^48 - 1)(2^48 + 1)
        {kMax, Op::multiply, "1", kMax},
        {"18446744073709551616", Op::multiply, "-2", "-36893488147419103232"},
    });
}

// The first rows have an exact scale of 29, so one decimal must go. In units of 10^-28 they are
// 0.1, 0.5, 1.5, 2.5 and -3.5, which give 0, 0, 2, 2 and -4. A product rounded to zero still shows
// all 28 decimals. Overflow is left for results too large even at scale 0.
TEST(DecimalArithmetic, ProductsBeyond28DecimalsOr96BitsRoundOnce) {
    CheckArithmetic({
        {"0.0000000000001", Op::multiply, "0.0000000000000001", "0.0000000000000000000000000000"},
        {"0.00000000000005", Op::multiply, "0.000000000000001", "0.0000000000000000000000000000"},
        {"0.00000000000015", Op::multiply, "0.000000000000001", "0.0000000000000000000000000002"},
        {"0.00000000000025", Op::multiply, "0.000000000000001", "0.0000000000000000000000000002"},
        {"-0.00000000000035", Op::multiply, "0.000000000000001", "-0.0000000000000000000000000004"},
        {"1.0000000000000000000000000001", Op::multiply, "1.0000000000000000000000000001",
         "1.0000000000000000000000000002"},
        // 9.999...9 with 28 decimals needs 29 nines: too many bits; one decimal fewer rounds up.
        {"3.3333333333333333333333333333", Op::multiply, "3", "10.000000000000000000000000000"},
        {kMax, Op::multiply, "0.5", "39614081257132168796771975168"}, // ...167.5, tie
        {kMax, Op::multiply, "1.0", kMax},
        {"281474976710656", Op::multiply, "281474976710656", "overflow"},  // 2^96
        {"10000000000000000", Op::multiply, "10000000000000", "overflow"}, // 10^29
        {kMax, Op::multiply, "1.5", "overflow"},
        {kMax, Op::multiply, "-" + kMax, "overflow"},
    });
}

// An exact quotient gets more decimals only when it needs them, yet 4.00 / 2 stays 2.00 because
// the dividend's scale is kept. An endless one runs on to 28 decimals. In units of 10^-28, 1 / (2
// * 10^28) is 0.5 and becomes 0, while 3 / (2 * 10^28) is 1.5 and becomes 2. A zero divisor throws
// even when the dividend is zero.
TEST(DecimalArithmetic, QuotientsKeepOnlyTheDecimalsTheyNeed) {
    CheckArithmetic({
        {"480", Op::divide, "2", "240"},
        {"50", Op::divide, "2", "25"},
        {"10", Op::divide, "4", "2.5"},
        {"1", Op::divide, "3", "0.3333333333333333333333333333"},
        {"2", Op::divide, "3", "0.6666666666666666666666666667"},
        {"1", Op::divide, "8", "0.125"},
        {"1.50", Op::divide, "1", "1.50"},
        {"4.00", Op::divide, "2", "2.00"},
        {"1.0", Op::divide, "4", "0.25"},
        {"-7", Op::divide, "2", "-3.5"},
        {"7", Op::divide, "-2", "-3.5"},
        {"-7", Op::divide, "-2", "3.5"},
        {"0", Op::divide, "5", "0"},
        {"0.00", Op::divide, "5", "0.00"},
        {"1", Op::divide, "0.5", "2"},
        {"100", Op::divide, "0.01", "10000"},
        {"1", Op::divide, "0.3", "3.3333333333333333333333333333"},
        {"1", Op::divide, "10000000000000000000000000000", "0.0000000000000000000000000001"},
        {"1", Op::divide, "20000000000000000000000000000", "0.0000000000000000000000000000"},
        {"3", Op::divide, "20000000000000000000000000000", "0.0000000000000000000000000002"},
        {kMax, Op::divide, kMax, "1"},
        {kTiny, Op::divide, kTiny, "1"},
        {"5", Op::divide, "0", "divide-by-zero"},
        {"0", Op::divide, "0.0", "divide-by-zero"},
    });
}

// A quotient ends only if the reduced divisor has no factors but 2 and 5. 7 / 40 needs three
// decimals, since 40 = 2^3 * 5, and 3 / 6 reduces to 1 / 2 and ends, but 1 / 6 keeps its factor 3.
// 1073741824 is 2^30, which would take 30 decimals, so the last two are rounded away.
TEST(DecimalArithmetic, ExactQuotientsEndWhereTheirDecimalsEnd) {
    CheckArithmetic({
        // Halved prices, wide and narrow, odd and even.
        {"12345678901234567890123", Op::divide, "2", "6172839450617283945061.5"},
        {"12345678901234567890122", Op::divide, "2", "6172839450617283945061"},
        {"1.5", Op::divide, "2", "0.75"},
        // The offline formula's division by 40, and other divisors of only twos and fives.
        {"7", Op::divide, "40", "0.175"},
        {"1", Op::divide, "1024", "0.0009765625"},
        {"2", Op::divide, "4", "0.5"},
        {"30", Op::divide, "16", "1.875"},
        // A divisor with another factor that divides the remainder.
        {"3", Op::divide, "6", "0.5"},
        {"21", Op::divide, "12", "1.75"},
        {"1", Op::divide, "6", "0.1666666666666666666666666667"},
        // More decimals than 28: rounded like any other quotient.
        {"1", Op::divide, "1073741824", "0.0000000009313225746154785156"},
        {"1", Op::divide, "0.0000000000000000000000000016", "625000000000000000000000000"},
        {"0.0000000000000000000000000001", Op::divide, "8", "0.0000000000000000000000000000"},
    });
}

TEST(DecimalArithmetic, QuotientsStopWhereTheCoefficientIsFull) {
    CheckArithmetic({
        // 29 digits fit below 2^96 when they start with 3, so the decimals shrink.
        {"10", Op::divide, "3", "3.3333333333333333333333333333"},
        {"100", Op::divide, "3", "33.333333333333333333333333333"},
        {"1000", Op::divide, "3", "333.33333333333333333333333333"},
        {"10000000000000000000000000000", Op::divide, "3", "3333333333333333333333333333.3"},
        {kMax, Op::divide, "2", "39614081257132168796771975168"}, // ...167.5, no decimal fits
        {kMax, Op::divide, "10", "7922816251426433759354395033.5"},
        // 7922816251426433759354395033.5714..: one decimal gives 2^96 - 1 and rounds up past
        // 96 bits, so it is rounded at scale 0 instead.
        {"55459713759985036315480765235", Op::divide, "7", "7922816251426433759354395034"},
        {"39614081257132168796771975167", Op::divide, "0.5", "79228162514264337593543950334"},
        {"39614081257132168796771975168", Op::divide, "0.5", "overflow"},
        {kMax, Op::divide, "0.1", "overflow"},
        {kMax, Op::divide, kTiny, "overflow"},
    });
}

// The scale survives negation. Zero is the exception for the sign: negating 0.00 must leave it
// non-negative.
TEST(DecimalArithmetic, NegationFlipsTheSignOnly) {
    EXPECT_EQ((-D("1.50")).ToString(), "-1.50");
    EXPECT_EQ((-D("-1.50")).ToString(), "1.50");
    EXPECT_EQ((-Decimal::MaxValue).ToString(), "-" + kMax);
    const Decimal negatedZero = -D("0.00");
    EXPECT_EQ(negatedZero.ToString(), "0.00");
    // Asked of the value itself, because the text of a zero shows no sign in either case and could
    // not reveal a stored one.
    EXPECT_FALSE(negatedZero.IsNegative());
}

// The same value goes through three failing compound assignments, so each must compute its result
// before storing anything. The literal 0 is converted to Decimal first, so the division throws
// std::domain_error and is not an integer division by zero.
TEST(DecimalArithmetic, FailedOperationsLeaveTheOperandUnchanged) {
    Decimal value = Decimal::MaxValue;
    EXPECT_THROW(value += 1, std::overflow_error);
    EXPECT_THROW(value *= 2, std::overflow_error);
    EXPECT_THROW(value /= 0, std::domain_error);
    EXPECT_EQ(value.ToString(), kMax);
}

// The seed is fixed, so the pairs are the same in each run. The operands are whole numbers whose
// products and sums stay below 2^96, so nothing is rounded and each operation can be undone
// exactly.
TEST(DecimalArithmetic, ExactIntegerOperationsUndoEachOther) {
    // The 64-bit fast paths and the wide paths must agree: products reach 95 bits, and the
    // divisions see wide dividends with narrow divisors.
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 2000; ++i) {
        // The shift leaves 0 to 2^63 - 1, and subtracting about half of that centres the range on
        // zero, so x takes both signs with a magnitude of at most 2^62.
        const Decimal x(static_cast<int64_t>(random() >> 1) - INT64_MAX / 2);
        // A shift of 32 to 63 leaves at most 32 bits, so y varies in length as well as in value.
        // Setting the lowest bit keeps it from being zero, so dividing by y needs no guard.
        const Decimal y((random() >> (32 + random() % 32)) | 1);
        SCOPED_TRACE(x.ToString() + " and " + y.ToString());
        const Decimal product = x * y;
        EXPECT_EQ((product / y).ToString(), x.ToString());
        // A zero x is possible, if unlikely, and dividing by it would throw std::domain_error.
        if (!x.IsZero()) {
            EXPECT_EQ((product / x).ToString(), y.ToString());
        }
        EXPECT_EQ(((product + x) - x).ToString(), product.ToString());
        EXPECT_EQ(((product - y) + y).ToString(), product.ToString());
        EXPECT_EQ((y * x).ToString(), product.ToString());
    }
}

// Only the sign of expected counts. Each of the six operators' results is derived from it, so a
// row cannot contradict itself.
struct ComparisonCase {
    std::string a;
    std::string b;
    int expected; // sign of a - b
};

// Scale must not affect the outcome, so 1 equals 1.00. Comparing bare coefficients would call kMax
// and 7.922... equal, as both hold 2^96 - 1, and bringing kMax to scale 28 would take far more
// than 128 bits. For two negatives the larger magnitude is the smaller value: -2 is above -10.
TEST(DecimalComparison, AllSixOperatorsCompareTheValue) {
    const ComparisonCase cases[] = {
        {"1", "1.00", 0},
        {"1.5", "1.49", 1},
        {"-1", "0", -1},
        {"0", "0.000", 0},
        {"-0.5", "-0.50", 0},
        {"-2", "-10", 1},
        {"-1.5", "-1.49", -1},
        {"7922816251426433759354395033.5", "7922816251426433759354395033.4", 1},
        {kMax, kTiny, 1},
        {kMax, "7.9228162514264337593543950335", 1},
        {kTiny, "0", 1},
        {"-" + kTiny, "0", -1},
        {"-" + kMax, kTiny, -1},
        {"10000000000000000000000000000", "1.0000000000000000000000000000", 1},
        {"1.0000000000000000000000000000", "1", 0},
    };
    for (const ComparisonCase& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        const Decimal a = D(c.a);
        const Decimal b = D(c.b);
        EXPECT_EQ(a == b, c.expected == 0);
        EXPECT_EQ(a != b, c.expected != 0);
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a <= b, c.expected <= 0);
        EXPECT_EQ(a > b, c.expected > 0);
        EXPECT_EQ(a >= b, c.expected >= 0);
        // Swapping the operands must give the mirrored answer, so b < a has to agree with a > b.
        EXPECT_EQ(b<a, c.expected> 0);
    }
}

TEST(DecimalRounding, RoundsToTheNearestIntegerHalvesToEven) {
    const std::pair<std::string, std::string> cases[] = {
        {"2.5", "2"},
        {"3.5", "4"},
        {"-2.5", "-2"},
        {"7.49", "7"},
        {"7.51", "8"},
        {"0.5", "0"},
        {"1.5", "2"},
        {"-0.5", "0"},
        {"-7.5", "-8"},
        {"1.50", "2"},
        {"123", "123"},
        {"0.4999999999999999999999999999", "0"},
        {"2.5000000000000000000000000001", "3"},
        {"7922816251426433759354395033.5", "7922816251426433759354395034"},
        {kMax, kMax},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const Decimal rounded = D(text).Round();
        EXPECT_EQ(rounded.ToString(), expected);
        EXPECT_EQ(rounded.Scale(), 0);
    }
}

// The fraction is dropped before the range is checked, so 2147483647.9 still fits and
// -2147483648.9 gives INT32_MIN. The failing values start at the next whole number on either side.
TEST(DecimalConversion, ToInt32TruncatesTowardZero) {
    const std::pair<std::string, int32_t> cases[] = {
        {"2147483647.9", INT32_MAX},
        {"-2147483648.9", INT32_MIN},
        {"-2147483647.5", -2147483647},
        {"1.99", 1},
        {"-1.99", -1},
        {"-0.9", 0},
        {"0", 0},
        {"480", 480},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(D(text).ToInt32(), expected);
    }
    for (const std::string& text :
         std::vector<std::string>{"2147483648", "-2147483649", kMax, "-" + kMax}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(D(text).ToInt32(), std::overflow_error);
    }
}

// Two roundings happen, decimal to double and double to float. kMax shows the first: doubles just
// below 2^96 lie 2^43 apart, so 2^96 - 1 becomes 2^96, which a float holds exactly.
TEST(DecimalConversion, ToFloatGoesThroughTheNearestDouble) {
    EXPECT_EQ(D("0.1").ToFloat(), 0.1f);
    EXPECT_EQ(D("-1.5").ToFloat(), -1.5f);
    EXPECT_EQ(D("0.25").ToFloat(), 0.25f);
    EXPECT_EQ(D(kTiny).ToFloat(), static_cast<float>(1e-28));
    EXPECT_EQ(D(kMax).ToFloat(), std::ldexp(1.0f, 96));
    EXPECT_EQ(D("123456789.123456789").ToDouble(), 123456789.123456789);
    // The nearest double is 16777217, halfway between two floats; the even one wins, although
    // the exact value lies nearer 16777218.
    EXPECT_EQ(D("16777217.000000001").ToFloat(), 16777216.0f);
}

// Read from its exact text, a decimal lands on the nearest double. The conversion must land on
// the same one for every coefficient length and scale, through ties and near-ties, which the
// coefficients next to a double's halfway points make.
TEST(DecimalConversion, ToDoubleIsTheNearestDoubleOfTheExactText) {
    // The reference result: std::from_chars rounds correctly to the nearest double and does not
    // depend on the locale. Its error code is not looked at, since ToString gives plain digits
    // with an optional minus and point.
    const auto fromText = [](Decimal value) {
        const std::string text = value.ToString();
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        return read;
    };
    std::mt19937_64 random(20261224);
    // Fixed values before the random ones. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and goes down to the even ...992; ...995 is the next such tie and goes up to
    // ...996.
    std::vector<Decimal> values = {D(kMax),
                                   D(kTiny),
                                   D("-0.0000000000000000000000000000"),
                                   D("9007199254740993"),
                                   D("9007199254740995"),
                                   D("0.3333333333333333333333333333")};
    // Covers each coefficient length with each scale, 40 times: 96 * 29 * 40 = 111360 values.
    for (int bits = 1; bits <= 96; ++bits) {
        for (int scale = 0; scale <= Decimal::kMaxScale; ++scale) {
            for (int i = 0; i < 40; ++i) {
                const Uint128 wide = (static_cast<Uint128>(random()) << 64) | random();
                // The shift keeps the given number of random bits and the OR sets the topmost of
                // them, so the coefficient is exactly that long and never zero.
                Uint128 coefficient = (wide >> (128 - bits)) | (Uint128{1} << (bits - 1));
                // Every few: a coefficient with a run of zero or one bits below the 54th, a
                // halfway point or a step from one.
                if (i % 4 == 0 && bits > 55) {
                    // Keeps the top 54 bits, sets the next one and clears the rest; the line after
                    // adds -1, 0 or 1. With 56 bits, low is 2 and the coefficient ends in 10, then
                    // in 01, 10 or 11. As low is at least 2, the step never reaches the bits
                    // above.
                    const int low = bits - 54;
                    coefficient = (coefficient >> low << low) | (Uint128{1} << (low - 1));
                    coefficient += static_cast<int>(i % 3) - 1;
                }
                values.push_back(Decimal::FromParts(coefficient, scale, (i & 1) != 0));
            }
        }
    }
    for (const Decimal value : values) {
        // Bits are compared because == would accept -0.0 for 0.0. ASSERT stops at the first
        // mismatch, which keeps a systematic error from printing a message for thousands of
        // values.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value.ToDouble()),
                  std::bit_cast<std::uint64_t>(fromText(value)))
            << value.ToString();
    }
}

// With p - 1 multiplications, any p of 1 or less returns the number itself, so 5 to the power 0 is
// 5, not 1. INT32_MIN is included because p - 1 does not fit in 32 bits there. Scales add up as in
// any product but stop at 28: 1.0 to the 30th shows 28 decimals, and 0.1 to the 29th is rounded to
// zero.
TEST(DecimalPower, MultipliesTheNumberByItselfPMinusOneTimes) {
    const struct {
        std::string num;
        int32_t p;
        std::string expected;
    } cases[] = {
        {"3", 3, "27"},
        {"0", 2, "0"},
        {"5", 1, "5"},
        {"5", 0, "5"},
        {"5", -1, "5"},
        {"5", -2, "5"},
        {"5", INT32_MIN, "5"},
        {"7", 6, "117649"},
        {"-2", 3, "-8"},
        {"-2", 2, "4"},
        {"2", 95, "39614081257132168796771975168"},
        {"10", 28, "10000000000000000000000000000"},
        {"1", INT32_MAX, "1"},
        {"-1", INT32_MAX, "-1"},
        {"-1", INT32_MAX - 1, "1"},
        {"1.5", 2, "2.25"},
        {"1.5", 3, "3.375"},
        {"1.0", 30, "1.0000000000000000000000000000"},
        {"0.1", 29, "0.0000000000000000000000000000"},
        {"2", 96, "overflow"},
        {"10", 29, "overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num + " ^ " + std::to_string(c.p));
        if (c.expected == "overflow") {
            EXPECT_THROW(DecPow(D(c.num), c.p), std::overflow_error);
        } else {
            EXPECT_EQ(DecPow(D(c.num), c.p).ToString(), c.expected);
        }
    }
}

// Which argument comes back shows only in the scale, as 1.0 and 1 compare equal. Both orders are
// tried, so a version that prefers the shorter or longer text would fail.
TEST(DecimalMinMax, EqualValuesGiveTheSecondArgument) {
    EXPECT_EQ(DMax(D("1.0"), D("1")).ToString(), "1");
    EXPECT_EQ(DMax(D("1"), D("1.0")).ToString(), "1.0");
    EXPECT_EQ(DMin(D("1.0"), D("1")).ToString(), "1");
    EXPECT_EQ(DMin(D("1"), D("1.0")).ToString(), "1.0");
    EXPECT_EQ(DMin(1, 2).ToString(), "1");
    EXPECT_EQ(DMin(2, 1).ToString(), "1");
    EXPECT_EQ(DMax(1, 2).ToString(), "2");
    EXPECT_EQ(DMax(2, 1).ToString(), "2");
    EXPECT_EQ(DMin(-1, -2).ToString(), "-2");
    EXPECT_EQ(DMax(D("-0.5"), D("-0.50")).ToString(), "-0.50");
}

} // namespace
} // namespace hailstone
