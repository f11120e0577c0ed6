/*
 * Turns each event into one call on the scene or its input, so live and replayed input take the
 * same path, and plays a whole frame by applying its events before the scene runs.
 */
#include "engine/ui/input_event.hpp"

#include "engine/scene.hpp"

namespace hailstone {

void Apply(Scene& scene, const InputEvent& event) {
    Input& input = scene.input;
    switch (event.kind) {
    case InputEvent::Kind::PointerDown:
        input.PressPointer(event.position);
        break;
    case InputEvent::Kind::PointerMove:
        input.MovePointer(event.position);
        break;
    case InputEvent::Kind::PointerUp:
        input.ReleasePointer(event.position);
        break;
    case InputEvent::Kind::Back:
        input.PressBack();
        break;
    case InputEvent::Kind::ScreenSize:
        input.SetScreenSize(event.position);
        break;
    case InputEvent::Kind::Touches:
        input.SetTouches(event.touches);
        break;
    case InputEvent::Kind::Pause:
        // Pause and Resume reach the scene at once, in their place among the events, while the
        // other kinds only change the input state that the frame reads later.
        scene.SendApplicationPause(true);
        break;
    case InputEvent::Kind::Resume:
        scene.SendApplicationPause(false);
        break;
    case InputEvent::Kind::Wheel:
        // Wheel events of one frame add up, whereas a later Touches event replaces the earlier
        // list.
        input.TurnWheel(event.position.y);
        break;
    }
}

void PlayFrame(Scene& scene, const FrameInput& frame) {
    for (const InputEvent& event : frame.events) {
        Apply(scene, event);
    }
    // The events of a quit frame are still applied, but no frame runs and realDelta is not used.
    if (frame.quit) {
        scene.SendApplicationQuit();
    } else {
        scene.Frame(frame.realDelta);
    }
}

} // namespace hailstone
