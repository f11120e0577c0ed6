/*
 * Turns the frame's pointer state into clicks, slider drags, list scrolling and pointer calls on
 * scene objects. A press picks at most one target to follow, with interface widgets taking
 * precedence over physics objects. While the pointer stays held, the Follow methods move that
 * target along or let go of it. Targets are kept as references and looked up again every frame, so
 * one that no longer resolves is skipped.
 */
#include "engine/ui/pointer_router.hpp"

#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"

namespace hailstone {

namespace {

void SetSliderFromPointer(Scene& scene, Slider& slider) {
    const auto* rect = slider.Object().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Rect box = rect->CanvasRect();
    // Guards the division below against a box without width.
    if (box.size.x <= 0.0f) {
        return;
    }
    const float x = scene.ui.ScreenToCanvas(scene.input.PointerPosition()).x;
    // With a box from x = 100, 400 wide, a pointer at 300 gives 0.5. Dragging past either end
    // passes a value below 0 or above 1.
    slider.SetNormalizedValue((x - box.min.x) / box.size.x);
}

} // namespace

void PointerRouter::Process() {
    const Input& input = scene_->input;
    if (input.WheelNotches() != 0.0f) {
        TurnWheel();
    }
    if (input.PointerPressed()) {
        Press();
    }
    // Comes after Press, so a press and release within one frame still click or set a slider; only
    // the following is dropped. A release sends no OnPointerExit.
    if (!input.PointerHeld()) {
        pressedObject_.Reset();
        draggedSlider_.Reset();
        draggedList_.Reset();
        return;
    }
    FollowSlider();
    FollowScrollView();
    FollowPressedObject();
}

void PointerRouter::Press() {
    // A release and a new press in one frame leave the pointer held, so Process does not clear the
    // old targets; they must go here.
    pressedObject_.Reset();
    draggedSlider_.Reset();
    draggedList_.Reset();
    const Vec2 pixels = scene_->input.PointerPosition();
    if (GameObject* widget = scene_->ui.WidgetAt(pixels).Get()) {
        if (auto* button = widget->GetComponent<Button>()) {
            // A button that cannot be clicked still takes the press: neither a list around it nor
            // an object behind it gets one.
            if (button->enabled && button->interactable) {
                button->Click();
            }
        } else if (auto* slider = widget->GetComponent<Slider>()) {
            if (slider->enabled && slider->interactable) {
                scene_->Call(*slider, "slider press",
                             [&] { SetSliderFromPointer(*scene_, *slider); });
                draggedSlider_ = slider->RefTo<Slider>();
            }
        } else if (ScrollView* list = ScrollView::Around(*widget)) {
            draggedList_ = list->RefTo<ScrollView>();
            // The starting point for the first step, so the list moves by the pointer's travel and
            // does not jump on the press.
            lastDragY_ = scene_->ui.ScreenToCanvas(pixels).y;
        }
        return;
    }
    const Ref<GameObject> hit = scene_->physics.QueryPoint(scene_->camera.ScreenToWorld(pixels));
    if (GameObject* object = hit.Get()) {
        pressedObject_ = hit;
        scene_->SendToComponents(*object, "OnPointerDown",
                                 [](Component& component) { component.OnPointerDown(); });
    }
}

void PointerRouter::FollowSlider() {
    Slider* slider = draggedSlider_.Get();
    // The press itself already set the value.
    if (slider == nullptr || scene_->input.PointerPressed()) {
        return;
    }
    // A slider hidden during a drag is let go for good; showing it again needs a new press.
    if (!slider->Object().ActiveInHierarchy()) {
        draggedSlider_.Reset();
        return;
    }
    scene_->Call(*slider, "slider drag", [&] { SetSliderFromPointer(*scene_, *slider); });
}

void PointerRouter::FollowScrollView() {
    ScrollView* list = draggedList_.Get();
    if (list == nullptr) {
        return;
    }
    if (!list->Object().ActiveInHierarchy()) {
        draggedList_.Reset();
        return;
    }
    // The list follows the pointer: dragging up brings the lower rows in.
    const float y = scene_->ui.ScreenToCanvas(scene_->input.PointerPosition()).y;
    list->ScrollBy(y - lastDragY_);
    lastDragY_ = y;
}

void PointerRouter::TurnWheel() {
    GameObject* widget = scene_->ui.WidgetAt(scene_->input.PointerPosition()).Get();
    if (widget == nullptr) {
        return;
    }
    if (ScrollView* list = ScrollView::Around(*widget)) {
        // The sign flips because positive notches mean up the list, while a positive ScrollBy
        // brings the lower rows in. Two notches with a wheelStep of 50 scroll by -100.
        list->ScrollBy(-scene_->input.WheelNotches() * list->wheelStep);
    }
}

void PointerRouter::FollowPressedObject() {
    GameObject* pressed = pressedObject_.Get();
    if (pressed == nullptr) {
        return;
    }
    const Vec2 world = scene_->camera.ScreenToWorld(scene_->input.PointerPosition());
    // Tested every frame, so a moving camera or another object found at that point also counts as
    // leaving, even with the pointer still.
    if (scene_->physics.QueryPoint(world).Get() == pressed) {
        return;
    }
    // Forgotten before the call, so the exit is sent once per press, and coming back over the
    // object does not pick it up again.
    pressedObject_.Reset();
    scene_->SendToComponents(*pressed, "OnPointerExit",
                             [](Component& component) { component.OnPointerExit(); });
}

} // namespace hailstone
