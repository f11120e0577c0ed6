// Where a widget sits: a rectangle in the reference canvas, anchored to its parent widget's
// rectangle (or to the whole canvas).
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"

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
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    // The point of the widget that the position places, as a fraction of its size.
    Vec2 Pivot() const { return pivot_; }
    // The pivot's offset from the anchor point.
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    // The size beyond what the anchors span (with equal anchors: the size).
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 anchor) { Change(anchorMin_, anchor); }
    void SetAnchorMax(Vec2 anchor) { Change(anchorMax_, anchor); }
    void SetPivot(Vec2 pivot) { Change(pivot_, pivot); }
    void SetAnchoredPosition(Vec2 position) { Change(anchoredPosition_, position); }
    void SetSizeDelta(Vec2 sizeDelta) { Change(sizeDelta_, sizeDelta); }

    // The rectangle in canvas units (not affected by the object's transform scale).
    Rect CanvasRect() const;
    Vec2 Size() const { return CanvasRect().size; }
    // Sets sizeDelta so that the widget gets this size with its current anchors.
    void SetSize(Vec2 size);
    // The parent widget's rectangle, or the canvas.
    Rect ParentRect() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};

    // A rectangle that widgets below rest on tells the canvas when it may move, so that their
    // kept rectangles are worked out again; one that nothing rests on (a floating text moved
    // every frame) only forgets its own, and tells the pointer test if its widget may take the
    // pointer.
    void Change(Vec2& field, Vec2 value);

    // The nearest RectTransform above this object (null: the canvas), found again when the
    // hierarchy changed: a parent's components live as long as this object does.
    const RectTransform* ParentRectTransform() const;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable std::uint64_t parentFoundAt_ = 0; // the hierarchy version then; 0: never
    // Set once a widget below found this as its nearest rectangle; never cleared.
    mutable bool restedOn_ = false;
    // Set by the canvas when its object joins the index of widgets that may take the pointer.
    friend class UiSystem;
    bool pointerTarget_ = false;

    // The rectangle last worked out, kept while its own fields, the hierarchy and the canvas's
    // layout stay as they were then.
    std::uint64_t fieldsVersion_ = 1;
    mutable Rect kept_;
    mutable std::uint64_t keptFields_ = 0; // 0: never worked out
    mutable std::uint64_t keptHierarchy_ = 0;
    mutable std::uint64_t keptLayout_ = 0;
};

} // namespace hailstone
