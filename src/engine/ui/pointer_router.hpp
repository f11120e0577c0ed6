// Sends the primary pointer's press to the widget or the scene object under it.
#pragma once

#include "engine/core/ref.hpp"

namespace hailstone {

class GameObject;
class Scene;
class ScrollView;
class Slider;

// A press over a widget goes to the topmost one: an interactable Button clicks, an interactable
// Slider takes the value under the pointer (and follows it while held); any other widget just
// swallows it. A press elsewhere goes through the camera and the physics point query to the hit
// object's OnPointerDown; while the pointer stays held, leaving that object's collider sends its
// OnPointerExit once. Releasing the pointer sends nothing. A press on any other widget inside a
// scroll view drags the view's list while the pointer is held; the mouse wheel turns the list
// under the pointer.
class PointerRouter {
public:
    explicit PointerRouter(Scene& scene) : scene_(&scene) {}

    void Process();

private:
    void Press();
    void FollowSlider();
    void FollowScrollView();
    void TurnWheel();
    void FollowPressedObject();

    Scene* scene_; // the scene owns the router
    Ref<GameObject> pressedObject_;
    Ref<Slider> draggedSlider_;
    Ref<ScrollView> draggedList_;
    float lastDragY_ = 0.0f; // canvas units
};

} // namespace hailstone
