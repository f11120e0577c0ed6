#include "economy/level.hpp"

#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"
#include "foundation/shown.hpp"

namespace hailstone {

namespace {

int32_t PlayerLevel() {
    const LevelBar* levelBar = LevelBar::_instance.Get();
    return levelBar != nullptr ? levelBar->level : 0;
}

} // namespace

void AdvanceQuests(Type type, int32_t amount) {
    Statistics* wallet = Statistics::_instance.Get();
    if (wallet == nullptr) {
        return;
    }
    for (const Ref<Level>& entry : wallet->levels) {
        if (Level* quest = entry.Get(); quest != nullptr && quest->type == type) {
            quest->progression += amount;
        }
    }
}

std::string Level::ProgressionKey(int32_t id) {
    return std::string(saved_keys::kQuestProgressionPrefix) + std::to_string(id);
}

std::string Level::CollectedKey(int32_t id) {
    return std::string(saved_keys::kQuestCollectedPrefix) + std::to_string(id);
}

void Level::Setup() {
    SetShown(completedIndicator, false);
    const Preferences& store = GetScene().preferences;
    progression = LoadSavedInt(store, ProgressionKey(id));
    if (LoadSavedInt(store, CollectedKey(id)) == 1) {
        SetCompletedStatus();
        progression = 1000000; // a collected quest shows a full bar
    }
    SetShown(locked, true);
    if (PlayerLevel() >= levelToUnlock) {
        isUnlocked = true;
        SetShown(locked, false);
    }
}

void Level::SetCompletedStatus() {
    rewardCollected = true;
    SetShown(completedIndicator, true);
    if (Button* reward = Object().GetComponentInChildren<Button>(true)) {
        reward->Object().SetActive(false);
    }
    GetScene().preferences.SetInt(CollectedKey(id), 1);
}

} // namespace hailstone
