/*
 * Works out a widget's canvas rectangle from its own fields and its parent's rectangle, recursing
 * upward until no rectangle is found and the whole canvas stands in. Results are kept with the
 * version numbers they were made from, and a request compares those numbers before it reuses them.
 * Changed fields go through one function, which decides whose kept results become stale.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/same_bits.hpp"
#include "engine/scene.hpp"

namespace hailstone {

const RectTransform* RectTransform::ParentRectTransform() const {
    const std::uint64_t version = GetScene().HierarchyVersion();
    if (parentFoundAt_ != version) {
        const GameObject* parent = Object().ParentObject();
        parentRect_ =
            parent != nullptr ? parent->GetComponentInParent<RectTransform>(true) : nullptr;
        parentFoundAt_ = version;
        // The caller's rectangle now depends on this parent, so later changes to the parent must
        // raise the layout version.
        if (parentRect_ != nullptr) {
            parentRect_->restedOn_ = true;
        }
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
    const Scene& scene = GetScene();
    const std::uint64_t hierarchy = scene.HierarchyVersion();
    const std::uint64_t layout = scene.ui.LayoutVersion();
    if (keptFields_ == fieldsVersion_ && keptHierarchy_ == hierarchy && keptLayout_ == layout) {
        return kept_;
    }
    const Rect parent = ParentRect();
    // Along one axis, a parent from 0 to 1080, anchors 0 and 1, pivot 0.5, sizeDelta -40 and
    // position 0 give size 1040, pivot point 540 and left edge 540 - 520 = 20.
    const Vec2 anchorSpan = (anchorMax_ - anchorMin_).Scaled(parent.size);
    const Vec2 size = anchorSpan + sizeDelta_;
    const Vec2 anchorPoint =
        parent.min + (anchorMin_ + (anchorMax_ - anchorMin_).Scaled(pivot_)).Scaled(parent.size);
    const Vec2 pivotPoint = anchorPoint + anchoredPosition_;
    kept_ = {pivotPoint - pivot_.Scaled(size), size};
    keptFields_ = fieldsVersion_;
    keptHierarchy_ = hierarchy;
    keptLayout_ = layout;
    return kept_;
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeDelta(size - (anchorMax_ - anchorMin_).Scaled(ParentRect().size));
}

void RectTransform::Change(Vec2& field, Vec2 value) {
    // Bit for bit, so that a kept rectangle is the one that would be worked out afresh even
    // where -0 and 0 compare equal.
    const bool same = SameBits(field, value);
    field = value;
    if (same) {
        return;
    }
    ++fieldsVersion_;
    if (restedOn_) {
        GetScene().ui.LayoutChanged();
    } else if (pointerTarget_) {
        GetScene().ui.PointerTargetMoved();
    }
}

} // namespace hailstone
