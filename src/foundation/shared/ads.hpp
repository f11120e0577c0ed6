// The part of the rewarded offers that the folders beneath them use: the amount the money offer
// pays and the operation that offers it (the level-up and offline panels' "DOUBLE"). The offer
// holder derives from it, so in the offers folder and above this is still ADs::_instance.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "foundation/decimal.hpp"

namespace hailstone::shared {

class ADs : public Component {
public:
    // The one offer holder, seen as its shared part; empty until its object is created.
    static Ref<ADs> _instance;

    Decimal moneyToAdd; // paid by the money offer when its video is watched to the end

    void OnCreate() override;

    // Offers the rewarded money video.
    virtual void ShowRewardedGetMoney() = 0;
};

} // namespace hailstone::shared
