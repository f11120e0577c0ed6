// The mark on the quests tab that a quest reward waits to be taken: shown while any unlocked quest
// has a full bar and its reward is not collected.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace hailstone {

class GameObject;

class RewardBadge : public Component {
public:
    Ref<GameObject> badge; // scene setting: the mark, on the tab

    void OnFrame() override;

    // Whether a quest of the wallet waits for its reward to be taken.
    static bool RewardWaits();
};

} // namespace hailstone
