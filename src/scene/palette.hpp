// The interface's colours, shared by every part of the scene so panels, buttons and texts match.
#pragma once

#include "economy/statistics.hpp"
#include "engine/color.hpp"

namespace hailstone::palette {

inline constexpr Color kPanel{0.11f, 0.12f, 0.18f, 0.96f};     // panels and dialog boxes
inline constexpr Color kCell{0.18f, 0.20f, 0.28f, 1.0f};       // cells and rows inside a panel
inline constexpr Color kGold = Statistics::kAffordableTint;    // the buy buttons' tint, everywhere
inline constexpr Color kCalmButton{0.55f, 0.62f, 0.78f, 1.0f}; // buttons that buy nothing
inline constexpr Color kInk{0.08f, 0.09f, 0.14f, 1.0f};        // captions on light buttons
inline constexpr Color kDimText{0.75f, 0.78f, 0.85f, 1.0f};
inline constexpr Color kOverlay{0.0f, 0.0f, 0.0f, 0.6f}; // behind a dialog, taking every press
inline constexpr Color kTabRow{0.07f, 0.08f, 0.12f, 0.97f};

} // namespace hailstone::palette
