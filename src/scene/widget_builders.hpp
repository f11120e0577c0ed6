// The three ways the scene places a widget in the reference canvas, and the canvas itself; the
// image and the text most widgets carry.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/vec2.hpp"
#include "engine/graphics/shape_names.hpp"
#include "engine/graphics/text_alignment.hpp"

#include <string>
#include <string_view>

namespace hailstone {

class GameObject;
class Scene;
class UiImage;
class UiText;

// The interface root: a root object whose rectangle is the whole canvas.
GameObject& MakeCanvas(Scene& scene);

// A widget covering its whole parent.
GameObject& StretchedWidget(Scene& scene, const std::string& name, GameObject& parent);

// A widget pinned by its bottom-left corner at `min` (parent units) with `size`.
GameObject& CornerWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                         Vec2 size);

// A widget whose centre sits `position` away from the point `anchor` (fractions of the parent).
GameObject& AnchoredWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                           Vec2 position, Vec2 size);

// An image on the widget.
UiImage& AddImage(GameObject& object, Color color, std::string_view sprite = shapes::kRounded);

// Where a label's text comes from: a catalogue row, else one of our own labels by name; neither
// leaves the text to code.
struct TextSource {
    constexpr TextSource() = default;
    constexpr TextSource(int catalogueRow) : row(catalogueRow) {}
    constexpr TextSource(int catalogueRow, std::string_view labelName)
        : row(catalogueRow), label(labelName) {}

    int row = -1;
    std::string_view label;
};

// A text on the widget, set from the catalogue in the current language when it is created.
UiText& AddCatalogueText(GameObject& object, TextSource source, float fontSize, Color color,
                         TextAlignment alignment = TextAlignment::Center);

// A sound of `clip` at `volume` each time `object` is shown (and when it is made shown).
void PlayWhenShown(GameObject& object, std::string_view clip, float volume = 1.0f);

} // namespace hailstone
