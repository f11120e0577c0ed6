// The three number forms at their boundaries: where a form starts, where a unit changes, the
// largest value, fractions and negatives.
#include "foundation/number_format.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// This is 2^96 - 1. It is kept as text because it does not fit a 64-bit integer and a double would
// round it.
const std::string kMax = "79228162514264337593543950335";

// Inputs are text so that Decimal::Parse gets fractions and very long numbers digit for digit.
struct FormCase {
    std::string num;
    std::string expected;
};

// Form is any callable from Decimal to text: ScientificForm goes in as it is, and LocalForm
// through a lambda that fixes its units.
template <class Form>
void CheckForms(const std::vector<FormCase>& cases, Form form) {
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(form(Decimal::Parse(c.num)), c.expected);
    }
}

// Below 1000 the number is shown whole, fraction included. From there the first three digits are
// kept and the power is the digit count less one: 99999 has five digits, so 9.99 and e4. The size
// without the sign picks the form, so -1000 changes over just as 1000 does.
TEST(ScientificFormTest, ThreeDigitsCutOffAndThePowerOfTen) {
    CheckForms(
        {
            {"0", "0"},
            {"999", "999"},
            {"999.99", "999.99"},
            {"1000", "1.00e3"},
            {"1999", "1.99e3"},   // cut off, not rounded to 2.00e3
            {"1999.9", "1.99e3"}, // the fraction never counts
            {"99999", "9.99e4"},
            {"123456789012345", "1.23e14"},
            {"1000000000000000", "1.00e15"},
            {"1000000000000000000000000", "1.00e24"},
            {kMax, "7.92e28"},
            {"-999", "-999"},
            {"-1000", "-1.00e3"},
            {"-" + kMax, "-7.92e28"},
        },
        ScientificForm);
}

// Each unit is 10,000 times the one before. 12345678 / 10000 is 1234.5678, shown as 1,234 with its
// unit; with fewer than four digits in front, three digits are kept in all, as in 1.23, 12.3 and
// 123. The rest is cut off, so 99999999 stays at 9,999 and only one more reaches the next unit.
TEST(LocalFormTest, KoreanUnitsInGroupsOfFour) {
    CheckForms(
        {
            {"0", "0"},
            {"999", "999"},
            {"1000", "1,000"},
            {"9999", "9,999"},
            {"9999.5", "9,999"},
            {"10000", "1.00만"},
            {"12345", "1.23만"},
            {"123456", "12.3만"},
            {"1234567", "123만"},
            {"12345678", "1,234만"},
            {"99999999", "9,999만"},
            {"100000000", "1.00억"},
            {"123456789", "1.23억"},
            {"1000000000000", "1.00조"},
            {"10000000000000000", "1.00경"},
            {"100000000000000000000", "1.00해"},
            {"999999999999999999999999", "9,999해"},
            {"1000000000000000000000000", "1.00자"}, // where the suffix form runs out of letters
            {"10000000000000000000000000000", "1.00양"},
            {kMax, "7.92양"},
            {"-9999", "-9,999"},
            {"-12345678", "-1,234만"},
        },
        [](Decimal num) { return LocalForm(num, LocalUnits::Korean); });
}

// The grouping and cutting match the Korean cases; only the unit signs differ.
TEST(LocalFormTest, JapaneseUnitsInGroupsOfFour) {
    CheckForms(
        {
            {"9999", "9,999"},
            {"10000", "1.00万"},
            {"12345678", "1,234万"},
            {"123456789", "1.23億"},
            {"1000000000000", "1.00兆"},
            {"10000000000000000", "1.00京"},
            {"100000000000000000000", "1.00垓"},
            {"1000000000000000000000000", "1.00秭"},
            {kMax, "7.92穣"},
        },
        [](Decimal num) { return LocalForm(num, LocalUnits::Japanese); });
}

TEST(FormatNumberTest, ShortIsTheSuffixFormAndLocalNeedsUnits) {
    const Decimal num = Decimal::Parse("123456789");
    EXPECT_EQ(FormatNumber(num, NumberFormat::Short, LocalUnits::Korean), "123M");
    EXPECT_EQ(FormatNumber(num, NumberFormat::Scientific, std::nullopt), "1.23e8");
    EXPECT_EQ(FormatNumber(num, NumberFormat::Local, LocalUnits::Japanese), "1.23億");
    // Without units the local form falls back to the suffix form, the same text as Short gives
    // above.
    EXPECT_EQ(FormatNumber(num, NumberFormat::Local, std::nullopt), "123M");
    EXPECT_EQ(FormatNumber(Decimal::Parse(kMax), NumberFormat::Short, std::nullopt), "79.2");
    EXPECT_EQ(FormatNumber(Decimal(-5000), NumberFormat::Short, std::nullopt), "-5000");
}

} // namespace
} // namespace hailstone
