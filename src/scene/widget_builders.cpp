/*
 * Builds the pieces of the interface in two steps. The widget functions create an object under a
 * parent and place its rectangle: filling the parent, offset from a corner, or set about one
 * anchor point. The Add functions and PlayWhenShown then attach an image, text or sound to an
 * object the caller already has.
 */
#include "scene/widget_builders.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/languaage_settext.hpp"
#include "scene/layout.hpp"

namespace hailstone {

namespace {

// The size delta counts on top of the span between the anchors, so zero keeps the rectangle equal
// to its parent.
void Stretch(RectTransform& rect) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
}

} // namespace

GameObject& MakeCanvas(Scene& scene) {
    scene.ui.referenceSize = {layout::kCanvasWidth, layout::kCanvasHeight};
    GameObject& canvas = scene.CreateObject("Canvas");
    Stretch(canvas.AddComponent<RectTransform>());
    return canvas;
}

GameObject& StretchedWidget(Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& object = scene.CreateObject(name, parent.SelfRef());
    Stretch(object.AddComponent<RectTransform>());
    return object;
}

// Anchors and pivot all sit at (0, 0), so `min` is the near corner itself: min {10, 20} with size
// {100, 50} covers x 10 to 110 and y 20 to 70.
GameObject& CornerWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                         Vec2 size) {
    GameObject& object = scene.CreateObject(name, parent.SelfRef());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition(min);
    rect.SetSizeDelta(size);
    return object;
}

// The pivot is left at the component's default, and `position` is where that pivot lands relative
// to the anchor.
GameObject& AnchoredWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                           Vec2 position, Vec2 size) {
    GameObject& object = scene.CreateObject(name, parent.SelfRef());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

UiImage& AddImage(GameObject& object, Color color, std::string_view sprite) {
    auto& image = object.AddComponent<UiImage>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

UiText& AddCatalogueText(GameObject& object, TextSource source, float fontSize, Color color,
                         TextAlignment alignment) {
    auto& text = object.AddComponent<UiText>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    // Row 0 counts as a real row; a negative row with an empty label gets no LanguaageSettext.
    if (source.row >= 0 || !source.label.empty()) {
        auto& setText = object.AddComponent<LanguaageSettext>();
        setText.index = source.row;
        setText.label = std::string(source.label);
        // On an active object it was created with the component, before the row was set.
        setText.Apply();
    }
    return text;
}

// Adds a separate source on each call, so sounds already on the object keep their own clip and
// volume.
void PlayWhenShown(GameObject& object, std::string_view clip, float volume) {
    auto& sound = object.AddComponent<AudioSource>();
    sound.clip = std::string(clip);
    sound.volume = volume;
    sound.playOnEnable = true;
}

} // namespace hailstone
