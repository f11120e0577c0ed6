#include "foundation/number_format.hpp"

#include <array>
#include <string_view>

namespace hailstone {

namespace {

// The digits of the whole part of a non-negative value, without the fraction.
std::string WholeDigits(const Decimal& magnitude) {
    std::string text = magnitude.ToString();
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.resize(point);
    }
    return text;
}

// The first three digits with the point after `wholeDigits` of them (1, 2 or 3): "1.23", "12.3",
// "123".
std::string ThreeDigits(std::string_view digits, std::size_t wholeDigits) {
    std::string form(digits.substr(0, 3));
    if (wholeDigits < 3) {
        form.insert(wholeDigits, 1, '.');
    }
    return form;
}

// "1234" -> "1,234": four digits with the comma Korean and Japanese both use.
std::string FourDigitsGrouped(std::string_view digits) {
    std::string form(digits.substr(0, 4));
    form.insert(1, 1, ',');
    return form;
}

constexpr std::size_t kUnitCount = 8;
// Index i names 10^(4 i); index 0 is never shown.
constexpr std::array<std::string_view, kUnitCount> kKoreanUnits = {"",   "만", "억", "조",
                                                                   "경", "해", "자", "양"};
constexpr std::array<std::string_view, kUnitCount> kJapaneseUnits = {"",   "万", "億", "兆",
                                                                     "京", "垓", "秭", "穣"};

const Decimal kThousand{1000};

// Applies `positiveForm` to the magnitude of a value of at least 1000 in size, else gives the
// plain text.
template <class Form>
std::string WithSign(const Decimal& num, Form positiveForm) {
    const Decimal magnitude = num.IsNegative() ? -num : num;
    if (magnitude < kThousand) {
        return num.ToString();
    }
    std::string form = positiveForm(WholeDigits(magnitude));
    return num.IsNegative() ? "-" + form : form;
}

} // namespace

std::string ScientificForm(Decimal num) {
    return WithSign(num, [](const std::string& digits) {
        return ThreeDigits(digits, 1) + "e" + std::to_string(digits.size() - 1);
    });
}

std::string LocalForm(Decimal num, LocalUnits units) {
    const auto& names = units == LocalUnits::Korean ? kKoreanUnits : kJapaneseUnits;
    return WithSign(num, [&names](const std::string& digits) {
        const std::size_t unit = (digits.size() - 1) / 4;
        const std::size_t lead = digits.size() - 4 * unit; // digits before the unit, 1 to 4
        std::string form = lead == 4 ? FourDigitsGrouped(digits) : ThreeDigits(digits, lead);
        return form.append(names[unit]);
    });
}

std::string FormatNumber(Decimal num, NumberFormat format, std::optional<LocalUnits> units) {
    switch (format) {
    case NumberFormat::Scientific:
        return ScientificForm(num);
    case NumberFormat::Local:
        if (units) {
            return LocalForm(num, *units);
        }
        break;
    case NumberFormat::Short:
        break;
    }
    return GetSuffix(num);
}

} // namespace hailstone
