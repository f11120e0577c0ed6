/*
 * Keeps a short position history per object, keyed by its address. Record marks the trail it
 * touches as seen; Sweep drops the unmarked trails, clears the marks for the next round and trims
 * old points, so it belongs after a round of Record calls.
 */
#include "frontend/motion_trails.hpp"

#include <iterator>

namespace hailstone {

const std::deque<MotionTrails::Point>& MotionTrails::Record(GameObject& object, double now,
                                                            float maxJump) {
    Trail& trail = trails_[&object];
    // An entry left by a removed object whose address was reused belongs to someone else.
    if (!trail.object.Is(object)) {
        trail = Trail{object.SelfRef(), {}, false};
    }
    trail.seen = true;
    const Vec2 position = object.Position();
    if (!trail.points.empty() && Distance(trail.points.back().position, position) > maxJump) {
        trail.points.clear();
    }
    if (trail.points.empty() || trail.points.back().time < now) {
        trail.points.push_back({position, now});
    } else {
        trail.points.back().position = position; // several draws in one game instant (paused)
    }
    return trail.points;
}

void MotionTrails::Sweep(double now, double age) {
    for (auto it = trails_.begin(); it != trails_.end();) {
        Trail& trail = it->second;
        if (!trail.seen || !trail.object) {
            it = trails_.erase(it);
            continue;
        }
        trail.seen = false;
        // The newest point stays however old it is, so that Record can still measure the next jump
        // from it.
        while (trail.points.size() > 1 && now - trail.points.front().time > age) {
            trail.points.pop_front();
        }
        ++it;
    }
}

} // namespace hailstone
