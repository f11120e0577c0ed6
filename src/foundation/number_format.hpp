// The ways a number can be shown to the player: the suffix form, scientific notation and the
// Korean and Japanese myriad units. Pure functions; which one is shown is the player's setting.
#pragma once

#include "foundation/decimal.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace hailstone {

// Stored as its number, so the values never change meaning.
enum class NumberFormat : int32_t {
    Short = 0,      // the suffix form, 1.23K
    Scientific = 1, // 1.23e15
    Local = 2,      // 1,234만 / 1.23億; only in Korean and Japanese
};

// The unit characters of the local form.
enum class LocalUnits { Korean, Japanese };

// Three significant digits and the power of ten: 1000 -> "1.00e3", 123456 -> "1.23e5". Digits after
// the third are dropped, not rounded, as in the suffix form; a fraction never counts. Below 1000
// the plain text, as the suffix form; a negative value is "-" and the form of its magnitude.
std::string ScientificForm(Decimal num);

// Groups of four digits named by their unit (만 억 조 경 해 자 양 / 万 億 兆 京 垓 秭 穣): a full
// group of four shows all four digits with a comma (12,345,678 -> "1,234만"), a shorter one three
// significant digits cut off (123,456,789 -> "1.23억", 10,000 -> "1.00만"). 1,000 to 9,999 show as
// "9,999"; below 1000 the plain text; a negative value is "-" and the form of its magnitude. The
// units reach past the largest Decimal (7.92양), so every value stays short.
std::string LocalForm(Decimal num, LocalUnits units);

// The form `format` asks for; Local without units (a language that has none) gives the suffix form.
std::string FormatNumber(Decimal num, NumberFormat format, std::optional<LocalUnits> units);

} // namespace hailstone
