/*
 * Resolves a widget's rectangle recursively: each one asks the nearest RectTransform above for its
 * rectangle, ending at the canvas. The parent link is cached per hierarchy version, the result per
 * nonzero query number.
 */
#include "engine/rect_transform.hpp"

#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

const RectTransform* RectTransform::ParentRectTransform() const {
    const std::uint64_t version = GetScene().HierarchyVersion();
    if (parentFoundAt_ != version) {
        const GameObject* parent = Object().ParentObject();
        // Starting at the parent object keeps this transform from finding itself.
        parentRect_ =
            parent != nullptr ? parent->GetComponentInParent<RectTransform>(true) : nullptr;
        parentFoundAt_ = version;
    }
    return parentRect_;
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parentRect = ParentRectTransform()) {
        return parentRect->CanvasRect();
    }
    return {Vec2{}, GetScene().ui.CanvasSize()};
}

Rect RectTransform::CanvasRect() const {
    const std::uint64_t query = GetScene().ui.RectQuery();
    // Within one query, later changes to anchors or size go unseen.
    if (query != 0 && query == rectQuery_) {
        return rectInQuery_;
    }
    const Rect parent = ParentRect();
    const Vec2 anchorSpan = (anchorMax - anchorMin).Scaled(parent.size);
    const Vec2 size = anchorSpan + sizeDelta;
    // With x anchors 0 and 1, pivot 0.5, sizeDelta -40 and a parent 800 wide from 0: width 760,
    // anchor point 400, left edge 20.
    const Vec2 anchorPoint =
        parent.min + (anchorMin + (anchorMax - anchorMin).Scaled(pivot)).Scaled(parent.size);
    const Vec2 pivotPoint = anchorPoint + anchoredPosition;
    const Rect rect{pivotPoint - pivot.Scaled(size), size};
    if (query != 0) {
        rectInQuery_ = rect;
        rectQuery_ = query;
    }
    return rect;
}

void RectTransform::SetSize(Vec2 size) {
    sizeDelta = size - (anchorMax - anchorMin).Scaled(ParentRect().size);
}

} // namespace hailstone
