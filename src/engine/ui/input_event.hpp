// One thing a player did, as the front end fed it to the scene: the unit a recorded session is
// made of, so a replay can feed the same things in the same order.
#pragma once

#include "engine/core/vec2.hpp"
#include "engine/ui/input.hpp"

#include <vector>

namespace hailstone {

class Scene;

struct InputEvent {
    enum class Kind {
        PointerDown, // position
        PointerMove, // position
        PointerUp,   // position
        Back,
        ScreenSize, // position holds the size in pixels
        Touches,    // this frame's touch list
        Pause,      // the window lost focus or was minimised
        Resume,     // it came back
        Wheel,      // position.y holds the notches the mouse wheel turned
    };

    Kind kind = Kind::PointerMove;
    Vec2 position;
    std::vector<Touch> touches;

    bool operator==(const InputEvent&) const = default;
};

// Everything the scene received in one frame: the events, in order, before Scene::Frame ran with
// `realDelta` seconds; or, for the last one of a session, before the game was closed instead.
struct FrameInput {
    float realDelta = 0.0f;
    std::vector<InputEvent> events;
    bool quit = false;

    bool operator==(const FrameInput&) const = default;
};

// Feeds `event` to the scene: to its input, or as an application pause for Pause and Resume.
void Apply(Scene& scene, const InputEvent& event);

// Feeds every event of `frame`, then runs Scene::Frame with its real delta, or closes the game
// (Scene::SendApplicationQuit) for a quit frame.
void PlayFrame(Scene& scene, const FrameInput& frame);

} // namespace hailstone
