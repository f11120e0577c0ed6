// The look every panel of the interface shares: its colours, and the image, text and button
// widgets the panels are made of.
#pragma once

#include "economy/statistics.hpp"
#include "engine/color.hpp"
#include "engine/ref.hpp"
#include "engine/shape_names.hpp"
#include "engine/vec2.hpp"
#include "engine/widgets.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace hailstone {

class GameObject;
class Scene;

namespace panel_style {
inline constexpr Color kPanelColor{0.11f, 0.12f, 0.18f, 0.94f};
inline constexpr Color kCellColor{0.18f, 0.20f, 0.28f, 1.0f};
inline constexpr Color kGold = Statistics::kAffordableTint; // the buy buttons' tint, everywhere
inline constexpr Color kDimText{0.75f, 0.78f, 0.85f, 1.0f};
inline constexpr Color kOverlay{0.0f, 0.0f, 0.0f, 0.6f};
} // namespace panel_style

UiImage& Image(GameObject& object, Color color, std::string_view sprite = shapes::kRounded);

// A text pinned by its bottom-left corner at `min` in `parent`.
Ref<UiText> Text(Scene& scene, const std::string& name, GameObject& parent, Vec2 min, Vec2 size,
                 const std::string& text, float fontSize, Color color = Color::White(),
                 TextAlignment alignment = TextAlignment::Center);

// A button whose caption is a child text; returns the caption.
Ref<UiText> ButtonWithCaption(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                              Vec2 size, const std::string& caption, Color color,
                              std::function<void()> onClick);

} // namespace hailstone
