// The names of the widgets the built-in player finds and presses. The scene names its widgets
// with these, so the player cannot look for a button that is not there.
#pragma once

#include "economy/upgrade_tracks.hpp"

#include <string>
#include <string_view>

namespace hailstone::widget_names {

inline constexpr std::string_view kLevelUpContinueButton = "LevelUpContinueButton";
inline constexpr std::string_view kGameOverTryAgainButton = "GameOverTryAgainButton";
inline constexpr std::string_view kOfflineIncomeCloseButton = "OfflineIncomeCloseButton";

// The tab row's buttons, from the left: "Tab0" upgrades, "Tab1" quests, "Tab2" boosters.
inline std::string TabButton(int index) {
    return "Tab" + std::to_string(index);
}
inline constexpr int kUpgradesTab = 0;
inline constexpr int kBoostersTab = 2;

// The boosters screen's three offers, each with a watch button: "WatchMoneyOfferButton".
inline constexpr std::string_view kMoneyOffer = "MoneyOffer";
inline constexpr std::string_view kBoostOffer = "BoostOffer";
inline constexpr std::string_view kTapOffer = "TapOffer";
inline std::string WatchButton(std::string_view offer) {
    return "Watch" + std::string(offer) + "Button";
}

// The buy button of a track's cell: "BuyMaxBallNumButton".
inline std::string BuyButton(const UpgradeTrack& track) {
    return "Buy" + std::string(track.name) + "Button";
}

} // namespace hailstone::widget_names
