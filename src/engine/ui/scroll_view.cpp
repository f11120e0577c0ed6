/*
 * Moves a list within its viewport and tells where viewports cut widgets off. The offset is
 * clamped against the current sizes at each scroll and then written to the content's vertical
 * position.
 */
#include "engine/ui/scroll_view.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace hailstone {

float ScrollView::MaxOffset() const {
    const auto* viewport = Object().GetComponent<RectTransform>();
    const RectTransform* list = content.Get();
    if (viewport == nullptr || list == nullptr) {
        return 0.0f;
    }
    // A list of 1000 in a viewport of 600 gives 400. A shorter list gives 0, which also keeps the
    // clamp's bounds in order.
    return std::max(0.0f, list->Size().y - viewport->Size().y);
}

void ScrollView::ScrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxOffset());
    if (RectTransform* list = content.Get()) {
        list->SetAnchoredPosition({list->AnchoredPosition().x, offset_});
    }
}

ScrollView* ScrollView::Around(const GameObject& widget) {
    return widget.GetComponentInParent<ScrollView>(true);
}

bool ScrollView::ClipsAway(const GameObject& widget, Vec2 canvasPoint) {
    // Starts at the parent, so a view never clips its own widget.
    for (const GameObject* object = widget.ParentObject(); object != nullptr;
         object = object->ParentObject()) {
        if (object->GetComponent<ScrollView>() == nullptr) {
            continue;
        }
        const auto* viewport = object->GetComponent<RectTransform>();
        if (viewport != nullptr && !viewport->CanvasRect().Contains(canvasPoint)) {
            return true;
        }
    }
    return false;
}

} // namespace hailstone
