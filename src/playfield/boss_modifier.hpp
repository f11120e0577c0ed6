// Multiplies the hit points of a boss block once, as soon as the block has copied them.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

#include <cstdint>

namespace hailstone {

class BossModifier : public Component {
public:
    int32_t multiplier = 1; // scene setting per block of a boss map

    void OnStart() override;
    Routine Multiply();
};

} // namespace hailstone
