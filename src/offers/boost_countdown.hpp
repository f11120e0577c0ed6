// Shows the seconds a running boost has left on a label of the boosters screen.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"

#include <optional>
#include <string>

namespace hailstone {

class BoostCountdown : public Component {
public:
    enum class Boost { income, tap };

    Boost boost = Boost::income; // scene setting
    Ref<UiText> label;           // scene setting

    // The label follows the wave director's boost time, in whole seconds rounded up.
    void OnFrame() override;

    // "87 s left" (in the player's language) for 86.2 seconds; empty when the boost is off.
    static std::string Text(float secondsLeft);

private:
    std::optional<int> shownSeconds_; // what the label shows, so it is rewritten only on change
};

} // namespace hailstone
