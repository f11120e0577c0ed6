// Reading Decimal text: whatever reads must print as text that reads back to the same value and
// scale, and the value must agree with building it from its digits by arithmetic.
#include "foundation/decimal.hpp"
#include "fuzz/fuzz_check.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using hailstone::Decimal;

// The value of the plain text form, digit by digit: coefficient by multiplying and adding, then
// the scale by dividing by ten once per decimal.
Decimal FromDigits(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    Decimal value(0);
    int decimals = -1;
    for (const char c : text) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        value = value * Decimal(10) + Decimal(c - '0');
        if (decimals >= 0) {
            ++decimals;
        }
    }
    for (int i = 0; i < decimals; ++i) {
        value = value / Decimal(10);
    }
    return negative ? -value : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Decimal> read = Decimal::TryParse(text);
    if (!read) {
        return 0;
    }
    const std::string printed = read->ToString();
    const std::optional<Decimal> again = Decimal::TryParse(printed);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *read);
    FUZZ_CHECK(again->Scale() == read->Scale());
    FUZZ_CHECK(again->ToString() == printed);
    FUZZ_CHECK(FromDigits(printed) == *read);
    FUZZ_CHECK(*read - *read == Decimal(0));
    FUZZ_CHECK(*read * Decimal(1) == *read);
    FUZZ_CHECK(-(-*read) == *read);
    return 0;
}
