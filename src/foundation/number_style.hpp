// The number form the player chose (short, scientific or local units), applied wherever the game
// shows a number in its short form: block hit points, prices, bonuses, offers, toasts. Stored
// values and the full money text never change with it.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "foundation/decimal.hpp"
#include "foundation/number_format.hpp"

#include <optional>
#include <string>

namespace hailstone {

class NumberStyle : public Component {
public:
    // The one number style of the game; empty until its object is created.
    static Ref<NumberStyle> _instance;

    void OnCreate() override;

    // The form stored in the scene's display settings (out of range: short).
    NumberFormat Format() const;
    // The units of the local form in the language shown (LanguageMgr's); empty in a language
    // without them, where the local form falls back to the short one and is not offered.
    std::optional<LocalUnits> LocalUnitsShown() const;
    std::string Show(Decimal num) const;
};

// Every number the game shows in short form goes through here: the chosen form, or the suffix
// form when no style is in the scene.
std::string ShowNumber(Decimal num);

} // namespace hailstone
