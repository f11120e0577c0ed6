// The names of the boosters screen's own labels (their texts are in foundation/labels.cpp).
#pragma once

#include <string_view>

namespace hailstone::offer_labels {

inline constexpr std::string_view kWatch = "offers.watch";              // the watch buttons
inline constexpr std::string_view kSecondsLeft = "offers.seconds_left"; // {0}: whole seconds
// The top bar's badges of the running boosts; {0}: whole seconds.
inline constexpr std::string_view kIncomeRunning = "offers.running.income";
inline constexpr std::string_view kTapRunning = "offers.running.tap";

} // namespace hailstone::offer_labels
