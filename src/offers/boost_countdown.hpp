// Shows the seconds a running boost has left: on a label of the boosters screen, or on a badge of
// the top bar that is shown only while the boost runs.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "offers/offer_labels.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

class BoostCountdown : public Component {
public:
    enum class Boost { income, tap };

    Boost boost = Boost::income; // scene setting
    Ref<UiText> label;           // scene setting
    // Scene settings: our label that says it, {0} taking the seconds; the badge shown only while
    // the boost runs (none: the label is always shown, empty while the boost is off).
    std::string_view form = offer_labels::kSecondsLeft;
    Ref<GameObject> badge;

    // Follows a change of language at once.
    void OnCreate() override;
    // The label follows the wave director's boost time, in whole seconds rounded up.
    void OnFrame() override;

    // "87 s left" (in the player's language, in `form`) for 86.2 seconds; empty when the boost is
    // off.
    static std::string Text(float secondsLeft, std::string_view form = offer_labels::kSecondsLeft);

private:
    std::optional<int> shownSeconds_; // what the label shows, so it is rewritten only on change
};

} // namespace hailstone
