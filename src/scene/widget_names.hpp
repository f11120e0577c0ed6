// The names of the widgets the built-in player finds and presses. The scene names its widgets
// with these, so the player cannot look for a button that is not there.
#pragma once

#include "economy/upgrade_tracks.hpp"

#include <string>
#include <string_view>

namespace hailstone::widget_names {

inline constexpr std::string_view kLevelUpContinueButton = "LevelUpContinueButton";
inline constexpr std::string_view kGameOverTryAgainButton = "GameOverTryAgainButton";

// The buy button of a track's cell: "BuyMaxBallNumButton".
inline std::string BuyButton(const UpgradeTrack& track) {
    return "Buy" + std::string(track.name) + "Button";
}

} // namespace hailstone::widget_names
