// The settings button shows and hides the settings panel.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace hailstone {

class SettingsButton : public Component {
public:
    // The settings panel; a scene setting.
    Ref<GameObject> holder;

    // Bound to the settings button (and the panel's "CLOSE"): shown becomes hidden, hidden shown.
    void ChangeState();
};

} // namespace hailstone
