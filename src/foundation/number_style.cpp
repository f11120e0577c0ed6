/*
 * Joins the stored form setting to the language in use and hands both to FormatNumber. Both are
 * read on each call, so a changed setting or language shows in the next number formatted, while
 * text already formatted stays as it was.
 */
#include "foundation/number_style.hpp"

#include "engine/scene.hpp"
#include "foundation/language_mgr.hpp"

namespace hailstone {

Ref<NumberStyle> NumberStyle::_instance;

void NumberStyle::OnCreate() {
    _instance = RefTo<NumberStyle>();
}

NumberFormat NumberStyle::Format() const {
    switch (GetScene().display.numberFormat) {
    case static_cast<int32_t>(NumberFormat::Scientific):
        return NumberFormat::Scientific;
    case static_cast<int32_t>(NumberFormat::Local):
        return NumberFormat::Local;
    // The setting is a plain integer, so one that matches no form, such as 7, lands here instead
    // of becoming an invalid enum value.
    default:
        return NumberFormat::Short;
    }
}

std::optional<LocalUnits> NumberStyle::LocalUnitsShown() const {
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    if (catalogue == nullptr) {
        return std::nullopt;
    }
    switch (catalogue->CurrentLanguage()) {
    case Language::Korean:
        return LocalUnits::Korean;
    case Language::Japanese:
        return LocalUnits::Japanese;
    case Language::English:
        break;
    }
    return std::nullopt;
}

std::string NumberStyle::Show(Decimal num) const {
    const NumberFormat format = Format();
    // The catalogue is asked only for the local form, the one form that uses units.
    return FormatNumber(num, format,
                        format == NumberFormat::Local ? LocalUnitsShown() : std::nullopt);
}

std::string ShowNumber(Decimal num) {
    if (const NumberStyle* style = NumberStyle::_instance.Get()) {
        return style->Show(num);
    }
    return GetSuffix(num);
}

} // namespace hailstone
