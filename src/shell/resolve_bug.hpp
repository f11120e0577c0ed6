// Switches a set of three panels on a timer: every panel is active once at start, and when panel
// `b` has not been seen for 180 seconds of game time it is shown and the other two hidden.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

#include <functional>

namespace hailstone {

class ResolveBug : public Component {
public:
    // The three panels and an object placed once at start; scene settings.
    Ref<GameObject> a;
    Ref<GameObject> b;
    Ref<GameObject> c;
    Ref<GameObject> content;
    // Seconds since `b` was last shown; the first switch comes 120 s after start.
    float timer = 60.0f;
    // Called after a timed switch, so what shows which panel (a tab row) can follow; may be empty.
    std::function<void()> switched;

    void OnStart() override;
    void OnFrame() override;
};

} // namespace hailstone
