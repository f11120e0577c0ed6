#include "foundation/number_style.hpp"

#include "engine/scene.hpp"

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
    default:
        return NumberFormat::Short;
    }
}

std::string NumberStyle::Show(Decimal num) const {
    return FormatNumber(num, Format(), localUnits);
}

std::string ShowNumber(Decimal num) {
    if (const NumberStyle* style = NumberStyle::_instance.Get()) {
        return style->Show(num);
    }
    return GetSuffix(num);
}

} // namespace hailstone
