/*
 * Converts between screen pixels and canvas units and finds the frontmost widget under a point.
 * ComponentAttached builds an index of objects that have both a rectangle and a possible
 * pointer-taking widget; WidgetAt then walks that index instead of the scene, testing current
 * flags and activation each time. Both pointer queries end in WidgetAt, which works in canvas
 * units and so depends on CanvasScale.
 */
#include "engine/ui_system.hpp"

#include "engine/button.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scroll_view.hpp"
#include "engine/slider.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_text.hpp"

#include <cmath>

namespace hailstone {

namespace {

bool TakesPointer(const GameObject& object) {
    const auto* button = object.GetComponent<Button>();
    const auto* slider = object.GetComponent<Slider>();
    if ((button != nullptr && button->enabled) || (slider != nullptr && slider->enabled)) {
        return true;
    }
    for (const UiImage* image : object.GetComponents<UiImage>()) {
        if (image->enabled && image->raycastTarget) {
            return true;
        }
    }
    for (const UiText* text : object.GetComponents<UiText>()) {
        if (text->enabled && text->raycastTarget) {
            return true;
        }
    }
    return false;
}

} // namespace

float UiSystem::CanvasScale() const {
    const Vec2 screen = scene_->input.ScreenSize();
    // A zero side has no finite logarithm, and the conversions divide by this result, so a screen
    // without a size gets scale 1.
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms makes opposite ratios cancel out. With a 1080 x 1920 reference, a 2160 x
    // 960 screen has ratios 2 and 0.5; a match of 0.5 gives exp(0) = 1, where a plain average
    // would give 1.25.
    const float byWidth = std::log(screen.x / referenceSize.x);
    const float byHeight = std::log(screen.y / referenceSize.y);
    return std::exp(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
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

void UiSystem::ComponentAttached(Component& component) {
    if (dynamic_cast<RectTransform*>(&component) == nullptr &&
        dynamic_cast<Button*>(&component) == nullptr &&
        dynamic_cast<Slider*>(&component) == nullptr &&
        dynamic_cast<UiImage*>(&component) == nullptr &&
        dynamic_cast<UiText*>(&component) == nullptr) {
        return;
    }
    GameObject& object = component.Object();
    // The rectangle and the widget may be attached in either order: whichever comes second finds
    // the other here and adds the entry.
    const auto* rect = object.GetComponent<RectTransform>();
    const bool mayTakePointer =
        object.GetComponent<Button>() != nullptr || object.GetComponent<Slider>() != nullptr ||
        object.GetComponent<UiImage>() != nullptr || object.GetComponent<UiText>() != nullptr;
    if (rect == nullptr || !mayTakePointer) {
        return;
    }
    // Usually the object was just made: its entry, if any, is the last one.
    for (auto entry = pointerTargets_.rbegin(); entry != pointerTargets_.rend(); ++entry) {
        // A second widget on an indexed object adds nothing, so each object keeps one entry.
        if (entry->object.Is(object)) {
            return;
        }
    }
    pointerTargets_.push_back({object.SelfRef(), rect});
}

Ref<GameObject> UiSystem::WidgetAt(Vec2 pixels) const {
    const Vec2 point = ScreenToCanvas(pixels);
    GameObject* topmost = nullptr;
    bool anyRemoved = false;
    for (const PointerTarget& target : pointerTargets_) {
        GameObject* object = target.object.Get();
        // This test must come before any use of target.rect, which is a plain pointer that does
        // not outlive its object.
        if (object == nullptr) {
            anyRemoved = true;
            continue;
        }
        if (object->ActiveInHierarchy() && target.rect->CanvasRect().Contains(point) &&
            TakesPointer(*object) && !ScrollView::ClipsAway(*object, point) &&
            (topmost == nullptr || scene_->DrawsAfter(*object, *topmost))) {
            topmost = object;
        }
    }
    // Erasing waits until the loop is over, because removing entries inside it would invalidate
    // its iterators.
    if (anyRemoved) {
        std::erase_if(pointerTargets_, [](const PointerTarget& target) { return !target.object; });
    }
    return topmost != nullptr ? topmost->SelfRef() : Ref<GameObject>{};
}

bool UiSystem::IsPointerOverInterface() const {
    return IsOverInterface(scene_->input.PointerPosition());
}

bool UiSystem::IsPointerOverInterface(int fingerId) const {
    for (const Touch& touch : scene_->input.Touches()) {
        if (touch.fingerId == fingerId) {
            return IsOverInterface(touch.position);
        }
    }
    return false;
}

} // namespace hailstone
