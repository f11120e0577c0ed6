// A short-lived notice that drifts upwards, fades and removes itself: the penalty text and the
// perfect-wave amount.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace hailstone {

class FloatAway : public Component {
public:
    float lifetime = 1.0f;   // game seconds until the object removes itself
    float riseSpeed = 60.0f; // per game second, in the units of its placement (pixels or world)

    void OnStart() override;
    void OnFrame() override;

private:
    float age_ = 0.0f;
};

// Moves a notice just placed among its siblings (widgets of one layer) upwards until it overlaps
// none of those still showing, so two notices never read as one ("-10%" over "-10%").
void StackAboveOthers(GameObject& notice);

} // namespace hailstone
