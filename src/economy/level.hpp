// One quest entry: what it counts, how far it has come, and whether its reward has been taken.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/shown.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

// The kind of event a quest counts. The values are stored nowhere but stay fixed, as the scene
// data names them.
enum class Type : int32_t {
    destroyBlock = 0,
    completeLevel = 1,
    tapDamage = 2,
    useBoosters = 3,
    laserDestroy = 4,
    destroyBoss = 5,
    tapLevel = 6,
    perfectWave = 7,
    fireRateLevel = 8,
};

class Level : public Component {
public:
    // Scene settings, except progression, isUnlocked and rewardCollected, which start from their
    // scene values and are changed while playing.
    Ref<UiImage> fillBar;   // fill = progression / allProgression
    Ref<GameObject> locked; // the lock cover, shown while the quest is locked
    bool isUnlocked = false;
    int32_t id = 0; // suffix of the quest's stored keys; unique per quest
    int32_t levelToUnlock = 0;
    // Advanced directly by whoever observes a counted event, for every entry of the matching type.
    int32_t progression = 0;
    int32_t allProgression = 1; // the goal
    Type type = Type::destroyBlock;
    Ref<GameObject> completedIndicator;
    bool rewardCollected = false;
    Ref<Button> button; // the reward button
    // Shown on the quests screen, kept up by the frame check: "progress / goal" (the progress
    // shown never beyond the goal) and, on the lock cover, the level that unlocks the quest.
    Ref<UiText> progressText;
    Ref<UiText> lockText;

    // Loads the stored progress and the collected mark, and unlocks the quest if the player's
    // level allows.
    void Setup();
    // Marks the reward as taken, for good: shows the completed mark, hides the reward button.
    void SetCompletedStatus();

    // While the quest is shown: a locked quest discards its progress until the player's level
    // unlocks it; an unlocked one follows its upgrade level (the two "set" kinds), fills its bar
    // and shows the reward button once the bar is full and the reward not taken.
    void OnFrame() override;
    // Has the lock text made again, in the new language, whenever the player picks one.
    void OnCreate() override;

    // The reward operations the reward button calls. Each does nothing unless the bar is full and
    // the reward not yet taken; then it pays, shows a notice and marks the quest completed.
    // Pays `amount` money; the money and the collected mark reach the store together.
    void CollectMoney(int32_t amount);
    // Starts the 120-second income boost.
    void ActivateBooster();
    // Only marks the quest completed; `newMax` has no effect.
    void UnlockProfileIcon(int32_t newMax);

    // The stored keys of the quest with `id`.
    static std::string ProgressionKey(int32_t id);
    static std::string CollectedKey(int32_t id);

private:
    void CheckProgress();
    void ShowProgressAndLock();

    // What the two texts were last made from.
    ShownFrom progressShown_;
    ShownFrom lockShown_;
};

// Adds `amount` to the progress of every quest of `type` held by the wallet, locked, unlocked or
// collected alike; entries whose object is gone are skipped. Does nothing before the wallet exists.
// Progress is a 32-bit count that stops at its largest value instead of wrapping round.
void AdvanceQuests(Type type, int64_t amount);

} // namespace hailstone
