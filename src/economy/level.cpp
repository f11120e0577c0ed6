/*
 * Keeps each quest's progress, lock and reward button in step with the player's level and the
 * saved values. Counted events come in through AdvanceQuests, which raises the matching quests in
 * the wallet; at each frame a quest then settles its progress, bar and button, and makes its texts
 * from the result. Of the two stored values read at setup, only the collected mark is written
 * here.
 */
#include "economy/level.hpp"

#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"
#include "foundation/shown.hpp"

#include <algorithm>
#include <limits>

namespace hailstone {

namespace {

// Without a level bar the level counts as 0, so only quests that unlock at level 0 or below open.
int32_t PlayerLevel() {
    const LevelBar* levelBar = LevelBar::_instance.Get();
    return levelBar != nullptr ? levelBar->level : 0;
}

// Tap damage alone adds the whole damage at every tap: a long game would wrap the count round to
// a negative number, so it stops at the ends of the range instead.
int32_t SaturatedSum(int32_t progress, int64_t amount) {
    // The room left is compared with the amount before adding, in 64 bits, so neither step can
    // overflow. With progress 2147483600 the room is 47, and an amount of 100 gives 2147483647.
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    constexpr int64_t kSmallest = std::numeric_limits<int32_t>::min();
    if (amount >= kLargest - progress) {
        return static_cast<int32_t>(kLargest);
    }
    if (amount <= kSmallest - progress) {
        return static_cast<int32_t>(kSmallest);
    }
    return static_cast<int32_t>(progress + amount);
}

void SetTextIfChanged(const Ref<UiText>& label, const std::string& text) {
    if (UiText* shown = label.Get(); shown != nullptr && shown->text != text) {
        shown->text = text;
    }
}

} // namespace

void AdvanceQuests(Type type, int64_t amount) {
    Statistics* wallet = Statistics::_instance.Get();
    if (wallet == nullptr) {
        return;
    }
    for (const Ref<Level>& entry : wallet->levels) {
        if (Level* quest = entry.Get(); quest != nullptr && quest->type == type) {
            quest->progression = SaturatedSum(quest->progression, amount);
        }
    }
}

// The id is part of the key, so changing a quest's id cuts it off from its saved progress.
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
    // CollectMoney calls this inside its joint write, so the mark has to be set here for it to be
    // stored with the money.
    GetScene().preferences.SetInt(CollectedKey(id), 1);
}

void Level::ShowProgressAndLock() {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // collected quest with a goal of 50 holds 1000000 and shows "50 / 50".
    const int32_t shown = std::clamp(progression, 0, std::max(allProgression, 0));
    if (ShowAgain(progressShown_, {progressText.Get(), shown, allProgression})) {
        SetTextIfChanged(progressText,
                         std::to_string(shown) + " / " + std::to_string(allProgression));
    }
    if (!isUnlocked) {
        // The catalogue is looked up before ShowAgain, so a frame without one does not count the
        // text as made.
        if (const LanguageMgr* catalogue = LanguageMgr::current.Get()) {
            if (ShowAgain(lockShown_, {lockText.Get(), levelToUnlock})) {
                SetTextIfChanged(lockText, FillIn(catalogue->GetLabel("quests.locked"),
                                                  {std::to_string(levelToUnlock)}));
            }
        }
    }
}

void Level::OnCreate() {
    // The lock text is made again when the player picks another language, as every text code
    // composes; reading the language at every frame to see whether it changed cost more than
    // anything else the quests screen does.
    WhenLanguageChanges([self = RefTo<Level>()] {
        // The callback may outlive the quest, so it holds a Ref and checks it rather than using a
        // bare pointer.
        if (self) {
            self->lockShown_ = {};
        }
    });
}

void Level::OnFrame() {
    // Progress is settled first, so the texts show this frame's values.
    CheckProgress();
    ShowProgressAndLock();
}

void Level::CheckProgress() {
    if (!isUnlocked) {
        // This also drops what Setup loaded. Counting starts only after the frame that unlocks the
        // quest.
        progression = 0;
        if (PlayerLevel() >= levelToUnlock) {
            isUnlocked = true;
            SetShown(locked, false);
        }
        return;
    }
    if (const Statistics* wallet = Statistics::_instance.Get()) {
        // These two kinds copy the upgrade level, replacing whatever was loaded or added before.
        if (type == Type::tapLevel) {
            progression = wallet->tapDamageLevel;
        } else if (type == Type::fireRateLevel) {
            progression = wallet->fireRateLevel;
        }
    }
    UiImage* bar = fillBar.Get();
    if (bar == nullptr) {
        return;
    }
    // Divided as floats: 30 of 120 fills 0.25, where whole numbers would give 0. The reward
    // operations read this fill to decide whether they may pay.
    bar->fillAmount = std::clamp(
        static_cast<float>(progression) / static_cast<float>(allProgression), 0.0f, 1.0f);
    GameObject* reward = button ? &button->Object() : nullptr;
    if (reward == nullptr) {
        return;
    }
    if (bar->fillAmount < 1.0f) {
        // A full bar with its reward taken matches neither branch, so the button stays hidden as
        // SetCompletedStatus left it.
        reward->SetActive(false);
    } else if (!rewardCollected) {
        reward->SetActive(true);
    }
}

} // namespace hailstone
