/*
 * Asks the wallet's quests every frame whether a reward waits and switches the badge only when its
 * state differs from the answer.
 */
#include "shell/reward_badge.hpp"

#include "economy/level.hpp"
#include "economy/statistics.hpp"
#include "foundation/shown.hpp"

namespace hailstone {

bool RewardBadge::RewardWaits() {
    const Statistics* wallet = Statistics::_instance.Get();
    if (wallet == nullptr) {
        return false;
    }
    for (const Ref<Level>& entry : wallet->levels) {
        if (const Level* quest = entry.Get()) {
            // Progress past the goal counts too: 12 of 10 waits just as 10 of 10 does.
            if (quest->isUnlocked && !quest->rewardCollected &&
                quest->progression >= quest->allProgression) {
                return true;
            }
        }
    }
    return false;
}

void RewardBadge::OnFrame() {
    const bool waits = RewardWaits();
    if (const GameObject* shown = badge.Get(); shown != nullptr && shown->ActiveSelf() != waits) {
        SetShown(badge, waits);
    }
}

} // namespace hailstone
