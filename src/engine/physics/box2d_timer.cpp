#include "engine/physics/box2d_timer.hpp"

#include "engine/core/log.hpp"

#include <atomic>
#include <box2d/b2_timer.h>
#include <box2d/b2_world.h>

namespace {

// Set by the first timer Box2D makes; relaxed, as only its being set at all is looked at.
std::atomic<bool> timerMade{false};

} // namespace

b2Timer::b2Timer() {
    timerMade.store(true, std::memory_order_relaxed);
}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace hailstone {

bool Box2DStepTimersReplaced() {
    static const bool replaced = [] {
        b2World world(b2Vec2(0.0f, 0.0f));
        world.Step(1.0f / 60.0f, 1, 1);
        const bool ours = timerMade.load(std::memory_order_relaxed);
        if (ours) {
            Log::Debug("Box2D's step timers are no-ops: a step reads no clock");
        } else {
            Log::Error("Box2D's step timers are the library's own: each step reads the clock "
                       "some 64 times (results are the same; steps cost more)");
        }
        return ours;
    }();
    return replaced;
}

} // namespace hailstone
