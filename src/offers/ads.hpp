// The rewarded video offers. For now only what the level-up panel needs: the amount the money
// offer would pay and the operation that offers it; no video is shown yet.
#pragma once

#include "engine/ref.hpp"
#include "foundation/shared/ads.hpp"

namespace hailstone {

// moneyToAdd and ShowRewardedGetMoney live in the shared part, where the economy reaches them.
class ADs : public shared::ADs {
public:
    // The one offer holder of the game; empty until its object is created.
    static Ref<ADs> _instance;

    void OnCreate() override;

    // Offers the rewarded money video. No advertising service is connected, so nothing is shown
    // and nothing is paid.
    void ShowRewardedGetMoney() override;
};

} // namespace hailstone
