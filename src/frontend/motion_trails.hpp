// Short fading trails behind moving bodies (the balls), remembered by the front end from the
// positions it drew: the scene holds no history of where things were.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

#include <deque>
#include <unordered_map>

namespace hailstone {

class MotionTrails {
public:
    struct Point {
        Vec2 position;
        double time; // game seconds
    };

    // Records where `object` is at game time `now` and returns its trail, newest point last. A
    // jump longer than `maxJump` world units (a ball sent back to its pool) starts the trail anew.
    const std::deque<Point>& Record(GameObject& object, double now, float maxJump);

    // Forgets objects that were not recorded since the last call, and points older than `age`
    // game seconds.
    void Sweep(double now, double age);

private:
    struct Trail {
        Ref<GameObject> object;
        std::deque<Point> points;
        bool seen = false;
    };

    std::unordered_map<const GameObject*, Trail> trails_;
};

} // namespace hailstone
