// The offline-income panel's account of the time away: how long the player was gone, how many
// minutes were paid for, and whether the 12-hour limit cut the payment. The amount itself is the
// wallet's offlineIncomeText, which lies in the panel's box.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_text.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

class OfflinePanel : public Component {
public:
    Ref<UiText> awayText;      // "Away for 3 h 12 min"
    Ref<UiText> creditedText;  // "125 minutes credited"
    Ref<GameObject> limitNote; // shown only when the limit was reached

    // Fills the account; the wallet opens the panel itself.
    void Show(int64_t minutesAway, int64_t minutesCredited, bool limitReached);

    // "3 h 12 min", "45 min": whole hours and the minutes left over, in the player's language.
    static std::string DurationText(int64_t minutes);
};

} // namespace hailstone
