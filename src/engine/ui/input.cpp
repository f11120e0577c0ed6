/*
 * Separates what lasts, the pointer's position and whether it is held, from what belongs to one
 * frame, which EndFrame clears.
 */
#include "engine/ui/input.hpp"

#include <algorithm>

namespace hailstone {

void Input::PressPointer(Vec2 position) {
    pointerPosition_ = position;
    pointerHeld_ = true;
    pointerPressed_ = true;
}

void Input::MovePointer(Vec2 position) {
    pointerPosition_ = position;
}

void Input::ReleasePointer(Vec2 position) {
    pointerPosition_ = position;
    pointerHeld_ = false;
    pointerReleased_ = true;
}

void Input::EndFrame() {
    pointerPressed_ = false;
    pointerReleased_ = false;
    backPressed_ = false;
    wheelNotches_ = 0.0f;
    // Finished touches must go before the loop below, which would turn them into Stationary ones
    // that are no longer recognised as over.
    std::erase_if(touches_, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
    }
}

} // namespace hailstone
