/*
 * Converts between screen pixels and canvas units, and finds the topmost widget under a point.
 * Attaching components builds an index of objects that have both a rectangle and a widget able to
 * take the pointer. A question first brings the placements up to date by their version numbers,
 * then searches them only if the point has left the region of the last answer. Enabled and raycast
 * flags are read last, from the hits, so changing them needs no new placement. A separate walk
 * answers the same question without the kept placements and hits.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/core/same_bits.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace hailstone {

bool UiSystem::PointerTarget::TakesPointer() const {
    // One willing widget is enough: an object with a disabled image still takes the pointer
    // through an enabled button.
    for (const Taker& taker : takers) {
        if (taker.widget->enabled && (taker.raycastTarget == nullptr || *taker.raycastTarget)) {
            return true;
        }
    }
    return false;
}

float UiSystem::CanvasScale() const {
    const Vec2 screen = scene_->input.ScreenSize();
    // Without a screen size the scale is 1 and CanvasSize returns the reference size, which avoids
    // the logarithm of zero and a division by a zero scale.
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    if (screen != scaleScreen_ || referenceSize != scaleReference_ ||
        matchWidthOrHeight != scaleMatch_) {
        // Blending logarithms makes opposite ratios cancel: a 2160 x 960 screen against 1080 x
        // 1920 gives ratios 2 and 0.5, and a match of 0.5 yields scale 1, where a plain average
        // would give 1.25.
        const float byWidth = std::log(screen.x / referenceSize.x);
        const float byHeight = std::log(screen.y / referenceSize.y);
        scale_ = std::exp(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
        scaleScreen_ = screen;
        scaleReference_ = referenceSize;
        scaleMatch_ = matchWidthOrHeight;
    }
    return scale_;
}

Vec2 UiSystem::CanvasSize() const {
    const Vec2 screen = scene_->input.ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return referenceSize;
    }
    return screen / CanvasScale();
}

Vec2 UiSystem::ScreenToCanvas(Vec2 pixels) const {
    return pixels / CanvasScale();
}

Vec2 UiSystem::CanvasToScreen(Vec2 canvas) const {
    return canvas * CanvasScale();
}

std::uint64_t UiSystem::LayoutVersion() const {
    // CanvasRect asks for this version for each widget being placed. TopmostAt has already
    // compared the canvas size, so the stored number is current during that pass.
    if (inQuery_) {
        return layoutVersion_;
    }
    const Vec2 canvas = CanvasSize();
    if (!SameBits(canvas, layoutCanvas_)) {
        layoutCanvas_ = canvas;
        ++layoutVersion_;
    }
    return layoutVersion_;
}

UiSystem::Attached UiSystem::ComponentAttached(Component& component) {
    // Every component made passes here, so the class checks take the kept answers of `As`.
    const bool isRect = component.As<RectTransform>() != nullptr;
    if (isRect) {
        ++placementVersion_; // it may be the nearest rectangle above a widget
    } else if (component.As<ScrollView>() != nullptr) {
        scrollViews_.push_back(component.Object().SelfRef());
        ++placementVersion_; // it may now cut off widgets below it
        return {};
    }
    if (!isRect && component.As<Button>() == nullptr && component.As<Slider>() == nullptr &&
        component.As<UiImage>() == nullptr && component.As<UiText>() == nullptr) {
        return {};
    }
    GameObject& object = component.Object();
    // The rectangle and the widgets may be attached in any order. The entry is rebuilt from all
    // the object's components each time, and exists only once both kinds are present.
    RectTransform* rect = object.GetComponent<RectTransform>();
    PointerTarget target;
    target.object = object.SelfRef();
    target.rect = rect;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& widget = object.ComponentAt(i);
        if (const auto* image = dynamic_cast<const UiImage*>(&widget)) {
            target.takers.push_back({image, &image->raycastTarget});
        } else if (const auto* text = dynamic_cast<const UiText*>(&widget)) {
            target.takers.push_back({text, &text->raycastTarget});
        } else if (dynamic_cast<const Button*>(&widget) != nullptr ||
                   dynamic_cast<const Slider*>(&widget) != nullptr) {
            target.takers.push_back({&widget, nullptr});
        }
    }
    if (target.rect == nullptr || target.takers.empty()) {
        return {isRect, false};
    }
    // From now on a change to this rectangle's own fields makes the kept placements stale, even if
    // no other widget rests on it.
    rect->pointerTarget_ = true;
    // Usually the object was just made: its entry, if any, is the last one.
    for (auto entry = pointerTargets_.rbegin(); entry != pointerTargets_.rend(); ++entry) {
        // Replacing the entry keeps one per object, so a button added to an object with an image
        // joins the image's takers.
        if (entry->object.Is(object)) {
            *entry = std::move(target);
            ++targetsVersion_;
            return {isRect, true};
        }
    }
    pointerTargets_.push_back(std::move(target));
    ++targetsVersion_;
    return {isRect, true};
}

const std::vector<std::size_t>& UiSystem::ActiveTargets() const {
    const std::uint64_t activation = scene_->WidgetActivationVersion();
    if (activeTargetsOf_ != targetsVersion_ || activeTargetsAt_ != activation) {
        // Erasing shifts the places of later entries, so the version grows and the active list is
        // built anew from the shortened index.
        if (std::erase_if(pointerTargets_,
                          [](const PointerTarget& target) { return !target.object; }) > 0) {
            ++targetsVersion_;
        }
        activeTargets_.clear();
        for (std::size_t i = 0; i < pointerTargets_.size(); ++i) {
            if (pointerTargets_[i].object.Get()->ActiveInHierarchy()) {
                activeTargets_.push_back(i);
            }
        }
        activeTargetsOf_ = targetsVersion_;
        activeTargetsAt_ = activation;
    }
    return activeTargets_;
}

UiSystem::PlacementVersions UiSystem::CurrentPlacementVersions() const {
    return {targetsVersion_, scene_->WidgetActivationVersion(), layoutVersion_, placementVersion_};
}

void UiSystem::PlaceActiveTargets() const {
    struct QueryScope {
        // Clears the flag on every way out, exceptions included; left set, it would hide later
        // changes of canvas size.
        bool& inQuery;
        ~QueryScope() { inQuery = false; }
    } scope{inQuery_};
    inQuery_ = true; // the canvas was just asked
    placed_.clear();
    clips_.clear();
    // Views of removed objects must go first, because the loop below dereferences the remaining
    // ones without a check.
    std::erase_if(scrollViews_, [](const Ref<GameObject>& view) { return !view; });
    for (const std::size_t index : ActiveTargets()) {
        const PointerTarget& target = pointerTargets_[index];
        const GameObject* object = target.object.Get();
        if (object == nullptr) {
            continue;
        }
        Placed placed{.target = index, .rect = target.rect->CanvasRect()};
        // Clips of all widgets share one vector: if it holds 3 and two viewports surround this
        // widget, its range is 3 to 5, end excluded.
        placed.clipsBegin = clips_.size();
        for (const Ref<GameObject>& view : scrollViews_) {
            const GameObject& around = *view.Get();
            if (!object->IsDescendantOf(around)) {
                continue;
            }
            if (const auto* viewport = around.GetComponent<RectTransform>()) {
                clips_.push_back(viewport->CanvasRect());
            }
        }
        placed.clipsEnd = clips_.size();
        placed_.push_back(placed);
    }
    // Read after ActiveTargets, which may raise the index version while dropping entries; numbers
    // taken earlier would already be out of date at the next question.
    placedAt_ = CurrentPlacementVersions();
    // The old hits are places in the previous placed_ list, so the region that vouched for them is
    // reset too.
    lastHitsRegion_ = HitRegion{};
}

void UiSystem::FindHits(Vec2 point) const {
    lastHits_.clear();
    HitRegion region(point);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Placed& placed = placed_[i];
        // Rectangles that miss the point matter to the region as well, since entering one would
        // change the hits.
        if (!region.Narrow(placed.rect)) {
            continue;
        }
        const auto clips =
            std::span(clips_).subspan(placed.clipsBegin, placed.clipsEnd - placed.clipsBegin);
        // The first viewport that excludes the point settles it: while the pointer stays outside
        // that one, the widget remains cut off whatever the others say.
        if (!std::all_of(clips.begin(), clips.end(),
                         [&region](const Rect& clip) { return region.Narrow(clip); })) {
            continue; // cut off by a viewport
        }
        const GameObject* object = pointerTargets_[placed.target].object.Get();
        if (object == nullptr) {
            continue; // removed since it was placed
        }
        // Topmost first; there are seldom more than a few under one point.
        auto at = lastHits_.begin();
        // Passes the hits that this widget does not draw after and inserts it before the first one
        // it covers. Objects already in the list were found alive earlier in this same pass.
        while (at != lastHits_.end() &&
               !scene_->DrawsAfter(*object, *pointerTargets_[placed_[*at].target].object.Get())) {
            ++at;
        }
        lastHits_.insert(at, i);
    }
    lastHitsRegion_ = region;
}

GameObject* UiSystem::TopmostAt(Vec2 pixels) const {
    const Vec2 point = ScreenToCanvas(pixels);
    // Must come before the comparison below, which reads layoutVersion_ directly and would
    // otherwise miss a resized screen.
    LayoutVersion(); // a new canvas size moves every rectangle
    if (CurrentPlacementVersions() != placedAt_) {
        PlaceActiveTargets();
    }
    if (!lastHitsRegion_.Contains(point)) {
        FindHits(point);
    }
    // Hits are kept whatever their flags say, so when the topmost one is disabled the next one
    // beneath it gets its turn.
    for (const std::size_t hit : lastHits_) {
        const PointerTarget& target = pointerTargets_[placed_[hit].target];
        GameObject* object = target.object.Get();
        if (object != nullptr && target.TakesPointer()) {
            return object;
        }
    }
    return nullptr;
}

Ref<GameObject> UiSystem::WidgetAt(Vec2 pixels) const {
    GameObject* topmost = TopmostAt(pixels);
    return topmost != nullptr ? topmost->SelfRef() : Ref<GameObject>{};
}

Ref<GameObject> UiSystem::WidgetAtByWalk(Vec2 pixels) const {
    const Vec2 point = ScreenToCanvas(pixels);
    GameObject* topmost = nullptr;
    // Activation, rectangle and clipping are asked afresh for each entry, with the clipping found
    // by climbing the ancestors instead of from the kept clips. Entries of removed objects are
    // skipped but not erased.
    for (const PointerTarget& target : pointerTargets_) {
        GameObject* object = target.object.Get();
        if (object != nullptr && object->ActiveInHierarchy() && target.TakesPointer() &&
            target.rect->CanvasRect().Contains(point) && !ScrollView::ClipsAway(*object, point) &&
            (topmost == nullptr || scene_->DrawsAfter(*object, *topmost))) {
            topmost = object;
        }
    }
    return topmost != nullptr ? topmost->SelfRef() : Ref<GameObject>{};
}

bool UiSystem::IsPointerOverInterface() const {
    return IsOverInterface(scene_->input.PointerPosition());
}

bool UiSystem::IsPointerOverInterface(int fingerId) const {
    // Uses the position of the touch itself, which may differ from the primary pointer's when
    // several fingers are down.
    for (const Touch& touch : scene_->input.Touches()) {
        if (touch.fingerId == fingerId) {
            return IsOverInterface(touch.position);
        }
    }
    return false;
}

} // namespace hailstone
