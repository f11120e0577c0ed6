// The pieces the interface panels are made of: their colours, texts and captioned buttons, so
// every panel of the scene looks alike (pictures: AddImage in widget_builders.hpp).
#pragma once

#include "economy/statistics.hpp"
#include "engine/core/color.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"
#include "engine/graphics/shape_names.hpp"
#include "engine/graphics/text_alignment.hpp"
#include "engine/ui/widgets.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hailstone {

class GameObject;
class Scene;

namespace panel_colors {

// Panels, bars and dialog boxes are opaque: nothing behind them shows through.
inline constexpr Color kPanel{0.11f, 0.12f, 0.18f, 1.0f};
inline constexpr Color kCell{0.18f, 0.20f, 0.28f, 1.0f};
inline constexpr Color kGold = Statistics::kAffordableTint; // the buy buttons' tint, everywhere
inline constexpr Color kGreen{0.45f, 0.85f, 0.45f, 1.0f};
inline constexpr Color kDimText{0.75f, 0.78f, 0.85f, 1.0f};
inline constexpr Color kOverlay{0.0f, 0.0f, 0.0f, 0.6f};     // behind a dialog, taking every press
inline constexpr Color kBackdrop{0.04f, 0.05f, 0.08f, 1.0f}; // behind a dialog over another
inline constexpr Color kCalmButton{0.55f, 0.62f, 0.78f, 1.0f}; // buttons that buy nothing
inline constexpr Color kInk{0.08f, 0.09f, 0.14f, 1.0f};        // captions on light buttons
inline constexpr Color kTabRow{0.07f, 0.08f, 0.12f, 1.0f};
inline constexpr Color kCoinColor{0.80f, 0.50f, 0.08f, 1.0f}; // the coin beside a price

} // namespace panel_colors

// A text widget pinned by its bottom-left corner at `min` of `parent`.
Ref<UiText> Text(Scene& scene, const std::string& name, GameObject& parent, Vec2 min, Vec2 size,
                 const std::string& text, float fontSize, Color color = Color::White(),
                 TextAlignment alignment = TextAlignment::Center);

// A button whose caption is a child text; returns the caption.
Ref<UiText> ButtonWithCaption(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                              Vec2 size, const std::string& caption, Color color,
                              std::function<void()> onClick);

// A card of hints over the field: opaque and dark with a gold edge, so its text reads on every
// background and over flying balls; it takes no press. `text` is the widget for its words, inset
// from the edge.
struct HintCard {
    GameObject& card;
    GameObject& text;
};
HintCard MakeHintCard(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                      Vec2 position, Vec2 size);

// Shows catalogue row `row` in `label`, in the player's language, again after each change of it.
void ShowCatalogueRow(const Ref<UiText>& label, int32_t row);
// The same for one of our own labels.
void ShowLabel(const Ref<UiText>& label, std::string_view name);

} // namespace hailstone
