// Where a widget sits: a rectangle in the reference canvas, anchored to its parent widget's
// rectangle (or to the whole canvas).
#pragma once

#include "engine/component.hpp"
#include "engine/vec2.hpp"

#include <cstdint>

namespace hailstone {

struct Rect {
    Vec2 min; // bottom-left corner
    Vec2 size;

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

// Canvas units, origin bottom-left. The anchors are fractions of the parent rectangle: equal
// anchors pin the widget's pivot to one point, different anchors stretch it with the parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the widget that the position places, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchor point.
    Vec2 anchoredPosition;
    // The size beyond what the anchors span (with equal anchors: the size).
    Vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle in canvas units (not affected by the object's transform scale).
    Rect CanvasRect() const;
    Vec2 Size() const { return CanvasRect().size; }
    // Sets sizeDelta so that the widget gets this size with its current anchors.
    void SetSize(Vec2 size);
    // The parent widget's rectangle, or the canvas.
    Rect ParentRect() const;

private:
    // The nearest RectTransform above this object (null: the canvas), found again when the
    // hierarchy changed: a parent's components live as long as this object does.
    const RectTransform* ParentRectTransform() const;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable std::uint64_t parentFoundAt_ = 0; // the hierarchy version then; 0: never
    // The rectangle worked out during the canvas's pointer test of this number.
    mutable Rect rectInQuery_;
    mutable std::uint64_t rectQuery_ = 0;
};

} // namespace hailstone
