#include "economy/level_bar.hpp"

#include "economy/level.hpp"
#include "economy/statistics.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/number_style.hpp"
#include "foundation/play_record.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_progress.hpp"
#include "foundation/saved_values.hpp"
#include "foundation/shared/ads.hpp"
#include "foundation/shown.hpp"

#include <algorithm>
#include <string>

namespace hailstone {

namespace {

std::string Caption(int32_t level) {
    return FillIn(LabelText("level.caption"), {std::to_string(level)});
}

} // namespace

Ref<LevelBar> LevelBar::_instance;

int32_t LevelBar::BlocksNeededFor(int32_t level) {
    return std::min(15 * (level / 15) + 10 * level, 750) + 100;
}

Decimal LevelBar::LevelUpBonus(int32_t level) {
    return Statistics::DMax(Decimal(850) * DecPow(Decimal(level), 2), Decimal(800));
}

void LevelBar::OnCreate() {
    _instance = RefTo<LevelBar>();
}

void LevelBar::OnStart() {
    if (Slider* bar = fillImage.Get()) {
        bar->SetValue(0.0f);
    }
    SetShown(upgradeButton, false);
    const Preferences& store = GetScene().preferences;
    level = LoadSavedInt(store, CURRENT_LEVEL);
    ShowText(lv1, Caption(level));
    WhenLanguageChanges([self = RefTo<LevelBar>()] {
        if (self) {
            ShowText(self->lv1, Caption(self->level));
        }
    });
    destroyedBlocks = LoadSavedInt(store, saved_keys::kDestroyedBlocks);
    allBlocksToUpgrade = BlocksNeededFor(level);
    // Play never keeps a count outside 0 .. the requirement across a start. One from outside would
    // open the level-up or game-over panel in the first frame, which stops the clock while the
    // loading screen still covers the game, and so for good.
    const int32_t held = std::clamp(destroyedBlocks, 0, allBlocksToUpgrade - 1);
    if (held != destroyedBlocks) {
        Log::Error("saved progress: \"DESTROYEDBLOCKS\" holds " + std::to_string(destroyedBlocks) +
                   ", outside 0 to " + std::to_string(allBlocksToUpgrade - 1) + " at level " +
                   std::to_string(level) + "; using " + std::to_string(held));
        destroyedBlocks = held;
    }
}

void LevelBar::OnFrame() {
    const float destroyed = static_cast<float>(destroyedBlocks);
    const float needed = static_cast<float>(allBlocksToUpgrade);
    const float fill = destroyed / needed;
    // The bar clamps what it is given; the level-up reads the clamped value back.
    float shownFill = std::clamp(fill, 0.0f, 1.0f);
    if (Slider* bar = fillImage.Get()) {
        bar->SetValue(fill);
        shownFill = bar->Value();
    }
    const GameObject* gate = upgradeButton.Get();
    if (shownFill >= 1.0f && (gate == nullptr || !gate->ActiveSelf())) {
        // The level stays at the top of its stored range, where every formula it feeds still fits.
        level = std::min(level + 1, saved_ranges::kTopLevel);
        ShowText(upgradeBonus, ShowNumber(LevelUpBonus(level)));
        OnUpgrade();
        GetScene().time.timeScale = 0.0f;
    }
    if (destroyedBlocks < 0) {
        destroyedBlocks = 0;
        GetScene().time.timeScale = 0.0f;
        OnGameOver();
    }
    if (ShowAgain(progressShown_, {progress.Get(), destroyedBlocks, allBlocksToUpgrade})) {
        ShowText(progress,
                 std::to_string(destroyedBlocks) + " / " + std::to_string(allBlocksToUpgrade));
    }
}

void LevelBar::OnUpgrade() {
    SetShown(upgradeEffect, true);
    SetShown(upgradePanel, true);
    SetShown(upgradeButton, false);
    Statistics* wallet = Statistics::_instance.Get();
    if (wallet != nullptr) {
        wallet->AddMoney(LevelUpBonus(level));
    }
    if (Slider* bar = fillImage.Get()) {
        bar->SetValue(0.0f);
    }
    destroyedBlocks = 0;
    ShowText(lv1, Caption(level));
    // The bonus just credited is stored with the new level, so closing the game on the level-up
    // panel keeps both.
    Preferences& store = GetScene().preferences;
    WriteTogether(store, [&] {
        store.SetInt(saved_keys::kDestroyedBlocks, 0);
        store.SetInt(CURRENT_LEVEL, level);
        if (wallet != nullptr) {
            StoreMoney(store, wallet->money);
        }
    });
    allBlocksToUpgrade = BlocksNeededFor(level);
    AdvanceQuests(Type::completeLevel, 1);
    PlayRecord::CountLevelUp(level);
}

void LevelBar::OnGameOver() {
    destroyedBlocks = 5;
    SetShown(gameOverPanel, true);
    SetShown(gameOverEffect, true);
    PlayRecord::CountGameOver();
}

void LevelBar::DoubleMoney() {
    shared::ADs* offers = shared::ADs::_instance.Get();
    if (offers == nullptr) {
        return;
    }
    // The level was raised already: the offer pays the bonus of the level before it.
    offers->moneyToAdd = LevelUpBonus(level - 1);
    offers->ShowRewardedGetMoney();
}

void LevelBar::SetTimeScaleBack() {
    GetScene().time.timeScale = 1.0f;
}

} // namespace hailstone
