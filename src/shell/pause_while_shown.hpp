// Pauses play while its object (the settings panel) is shown: Pause(true) when it opens,
// Pause(false) when it closes, whichever control closed it.
#pragma once

#include "engine/core/component.hpp"

namespace hailstone {

class PauseWhileShown : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hailstone
