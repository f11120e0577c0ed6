// The quest rewards the reward button pays: money, the income boost, or only the completed mark.
#include "economy/level.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_progress.hpp"
#include "foundation/shared/game_manager.hpp"
#include "foundation/shared/toast.hpp"

namespace hailstone {

namespace {

constexpr int32_t kBoostActivatedRow = 56;
constexpr int32_t kRewardCollectedRow = 57;
// The same income boost as the rewarded boost video's.
constexpr float kBoostSeconds = 120.0f;

void Notify(int32_t row, float seconds) {
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    if (shared::Toast* toasts = shared::Toast::instance.Get();
        toasts != nullptr && catalogue != nullptr) {
        toasts->ShowMessage(catalogue->GetMsg(row), seconds);
    }
}

bool RewardReady(const Level& quest) {
    const UiImage* bar = quest.fillBar.Get();
    return bar != nullptr && bar->fillAmount >= 1.0f && !quest.rewardCollected;
}

} // namespace

void Level::CollectMoney(int32_t amount) {
    if (!RewardReady(*this)) {
        return;
    }
    Statistics* wallet = Statistics::_instance.Get();
    if (wallet == nullptr) {
        return;
    }
    Notify(kRewardCollectedRow, 1.0f);
    wallet->AddMoney(Decimal(amount));
    // The collected mark and the money it paid reach the store together: a game closed before the
    // next periodic save neither loses the money nor can pay the quest twice.
    Preferences& store = GetScene().preferences;
    WriteTogether(store, [&] {
        SetCompletedStatus();
        StoreMoney(store, wallet->money);
    });
}

void Level::ActivateBooster() {
    if (!RewardReady(*this)) {
        return;
    }
    if (shared::GameManager* director = shared::GameManager::_instance.Get()) {
        director->boostTime = kBoostSeconds;
    }
    Notify(kBoostActivatedRow, 2.0f);
    SetCompletedStatus();
}

void Level::UnlockProfileIcon(int32_t /*newMax*/) {
    if (!RewardReady(*this)) {
        return;
    }
    Notify(kRewardCollectedRow, 2.0f);
    SetCompletedStatus();
}

} // namespace hailstone
