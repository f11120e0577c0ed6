#include "offers/ads.hpp"

#include "engine/log.hpp"

namespace hailstone {

Ref<ADs> ADs::_instance;

void ADs::OnCreate() {
    shared::ADs::OnCreate();
    _instance = RefTo<ADs>();
}

void ADs::ShowRewardedGetMoney() {
    Log::Debug("rewarded money video not available");
}

} // namespace hailstone
