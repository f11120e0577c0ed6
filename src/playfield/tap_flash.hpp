// The flash a tapped block shows: its sprites light up at once, then grow a little and fade within
// a quarter of a second, and the object removes itself. Looks only; the block's rules, size and
// collider stay as they are.
#pragma once

#include "engine/core/component.hpp"

namespace hailstone {

class TapFlash : public Component {
public:
    float lifetime = 0.25f; // game seconds
    float growth = 0.35f;   // how much larger it ends than it starts

    void OnStart() override;
    void OnFrame() override;

private:
    float age_ = 0.0f;
    float startAlpha_ = -1.0f;
};

} // namespace hailstone
