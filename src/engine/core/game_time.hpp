// The clock of one scene, advanced only by Scene::Frame, so a run can be replayed exactly.
#pragma once

#include <cstdint>

namespace hailstone {

struct GameTime {
    // Game seconds of the current frame: the real delta times the time scale. Inside OnFixedStep
    // it reads fixedDeltaTime, so code shared between both steps moves the same way; contact
    // callbacks, which start frame-paced routines, read the frame's value.
    float deltaTime = 0.0f;
    // Real seconds of the current frame, unaffected by the time scale.
    float unscaledDeltaTime = 0.0f;
    // Game seconds per fixed (physics) step.
    float fixedDeltaTime = 0.02f;
    // 1 is normal speed; 0 freezes game time: no fixed steps, waits in seconds stand still, but
    // every frame step still runs.
    float timeScale = 1.0f;
    // Game seconds since the scene started (the sum of the scaled frame deltas).
    double time = 0.0;
    // Real seconds since the scene started.
    double unscaledTime = 0.0;
    // Frames begun so far; the first Frame call is frame 1.
    std::int64_t frameCount = 0;
    // A frame runs at most this many fixed steps; game time beyond that is dropped so a long stall
    // does not turn into a burst of physics.
    int maxFixedStepsPerFrame = 50;
};

} // namespace hailstone
