/*
 * Makes the texts, buttons and hint cards the panels are assembled from, and ties texts to the
 * language catalogue. Text is the base piece: ButtonWithCaption calls it for the caption and
 * returns that text, not the button, so the caller can pass it on to ShowCatalogueRow or
 * ShowLabel. Those two add a component to the text's object on each call, so call one of them once
 * per text.
 */
#include "scene/panel_builders.hpp"

#include "engine/core/game_object.hpp"
#include "foundation/languaage_settext.hpp"
#include "scene/layout.hpp"
#include "scene/widget_builders.hpp"

#include <algorithm>

namespace hailstone {

Ref<UiText> Text(Scene& scene, const std::string& name, GameObject& parent, Vec2 min, Vec2 size,
                 const std::string& text, float fontSize, Color color, TextAlignment alignment) {
    GameObject& object = CornerWidget(scene, name, parent, min, size);
    auto& label = object.AddComponent<UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label.RefTo<UiText>();
}

Ref<UiText> ButtonWithCaption(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                              Vec2 size, const std::string& caption, Color color,
                              std::function<void()> onClick) {
    GameObject& object = CornerWidget(scene, name, parent, min, size);
    AddImage(object, color);
    object.AddComponent<Button>().AddClickHandler(std::move(onClick));
    constexpr float kMargin = 8.0f;
    // The caption grows with the button but never drops below the small font: a height of 130
    // gives 54.6, while 68 would give 28.6 and gets 42.
    return Text(scene, name + "Caption", object, {kMargin, 0.0f}, {size.x - 2 * kMargin, size.y},
                caption, std::max(layout::kSmallFont, size.y * 0.42f), Color::Black());
}

HintCard MakeHintCard(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                      Vec2 position, Vec2 size) {
    constexpr float kEdge = 4.0f;
    constexpr Vec2 kTextInset{25.0f, 12.0f};
    GameObject& card = AnchoredWidget(scene, name, parent, anchor, position, size);
    AddImage(card, panel_colors::kGold, shapes::kRounded).raycastTarget = false;
    // The edge is the part of the gold card this smaller dark one leaves uncovered: a 1000 x 340
    // card gets a 992 x 332 inside and a 950 x 316 text area.
    GameObject& inside = AnchoredWidget(scene, name + "Inside", card, {0.5f, 0.5f}, {0.0f, 0.0f},
                                        size - Vec2{2 * kEdge, 2 * kEdge});
    AddImage(inside, panel_colors::kTabRow, shapes::kRounded).raycastTarget = false;
    // Made after the dark inside, its sibling, so that the words are drawn over it.
    GameObject& text = AnchoredWidget(scene, name + "Text", card, {0.5f, 0.5f}, {0.0f, 0.0f},
                                      size - 2 * kTextInset);
    return {card, text};
}

void ShowCatalogueRow(const Ref<UiText>& label, int32_t row) {
    // An empty Ref is passed over silently, leaving nothing to update later.
    if (UiText* text = label.Get()) {
        // Added to an active object it has already run its creation: show the row now.
        auto& setter = text->Object().AddComponent<LanguaageSettext>();
        setter.index = row;
        setter.Apply();
    }
}

void ShowLabel(const Ref<UiText>& label, std::string_view name) {
    if (UiText* text = label.Get()) {
        auto& setter = text->Object().AddComponent<LanguaageSettext>();
        // Copied into a string, so the caller's view need not outlive the call. It is set before
        // Apply, which needs the name to look up.
        setter.label = std::string(name);
        setter.Apply();
    }
}

} // namespace hailstone
