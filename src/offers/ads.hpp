// The rewarded video offers. For now only what the level-up panel needs: the amount the money
// offer would pay and the operation that offers it; no video is shown yet.
#pragma once

#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "foundation/decimal.hpp"

namespace hailstone {

class ADs : public Component {
public:
    // The one offer holder of the game; empty until its object is created.
    static Ref<ADs> _instance;

    Decimal moneyToAdd; // paid by the money offer when its video is watched to the end

    void OnCreate() override;

    // Offers the rewarded money video. No advertising service is connected, so nothing is shown
    // and nothing is paid.
    void ShowRewardedGetMoney();
};

} // namespace hailstone
