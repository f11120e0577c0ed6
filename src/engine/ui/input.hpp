// The input state of one frame, fed from outside (the window front end, the headless runner or a
// test) before Scene::Frame and read by the game during it.
#pragma once

#include "engine/core/vec2.hpp"

#include <vector>

namespace hailstone {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position; // pixels, origin bottom-left

    bool operator==(const Touch&) const = default;
};

class Input {
public:
    // The primary pointer (mouse button 0, or the first finger): held now, went down this frame,
    // went up this frame. A press and a release may both fall in one frame.
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerPressed() const { return pointerPressed_; }
    bool PointerReleased() const { return pointerReleased_; }
    // Pixels, origin at the bottom-left corner of the screen.
    Vec2 PointerPosition() const { return pointerPosition_; }
    // Pixels; 1080 x 1920 until the feeder says otherwise.
    Vec2 ScreenSize() const { return screenSize_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    // The back key (Escape on a keyboard) went down this frame.
    bool BackPressed() const { return backPressed_; }
    // Notches the mouse wheel turned this frame: positive away from the player (up the list).
    float WheelNotches() const { return wheelNotches_; }

    // Feeding. Events set here last for the next frame only: Scene::Frame clears them at its end
    // (and moves touches on from Began/Moved to Stationary, dropping ended ones).
    void PressPointer(Vec2 position);
    void MovePointer(Vec2 position);
    void ReleasePointer(Vec2 position);
    void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void PressBack() { backPressed_ = true; }
    void TurnWheel(float notches) { wheelNotches_ += notches; }

    // Called by the scene at the end of every frame.
    void EndFrame();

private:
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    bool backPressed_ = false;
    float wheelNotches_ = 0.0f;
    Vec2 pointerPosition_;
    Vec2 screenSize_{1080.0f, 1920.0f};
    std::vector<Touch> touches_;
};

} // namespace hailstone
