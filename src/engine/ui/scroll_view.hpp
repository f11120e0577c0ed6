// A viewport onto a taller list: it shows part of its content widget and moves it up and down,
// dragged by the pointer or turned by the mouse wheel. What lies outside the viewport is neither
// drawn nor takes the pointer.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

namespace hailstone {

class GameObject;
class RectTransform;

// On the viewport widget. The content is a child widget pinned by its top edge to the viewport's
// top edge (anchors and pivot at y = 1), as tall as the list; the view moves it by its
// AnchoredPosition().y.
class ScrollView : public Component {
public:
    Ref<RectTransform> content;
    // Canvas units per notch of the mouse wheel.
    float wheelStep = 150.0f;

    // How far the content is moved up, in canvas units: 0 shows its top, MaxOffset() its bottom.
    float Offset() const { return offset_; }
    // The content's height beyond the viewport's; 0 when it fits.
    float MaxOffset() const;
    // Moves the content by `units` (up when positive), staying within 0 .. MaxOffset().
    void ScrollBy(float units) { ScrollTo(offset_ + units); }
    void ScrollTo(float offset);

    // The nearest view around `widget` (the widget itself or an ancestor), or nullptr.
    static ScrollView* Around(const GameObject& widget);
    // Whether a point of the canvas lies outside the viewport of a view around `widget`, where
    // the widget is cut off.
    static bool ClipsAway(const GameObject& widget, Vec2 canvasPoint);

private:
    float offset_ = 0.0f;
};

} // namespace hailstone
