/*
 * Checks the quests, which are Level components listed in the wallet. AdvanceQuests adds progress
 * by type, a set-up about half a second in loads each quest's saved state, and a check in each
 * frame, run only while the list is shown, handles unlocking, the fill bar and the reward button.
 * Progress is saved periodically, but a taken reward is stored at once. The timing matters to the
 * tests: progress added before the set-up is overwritten by it, so most of them let a second pass
 * first.
 */
#include "economy/economy_scene_fixture.hpp"
#include "economy/level.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EconomyScene;

// Finds the first quest of a type. It throws when there is none, because a reference has no empty
// value to return; the result is valid only as long as the scene.
Level& QuestOfType(EconomyScene& game, Type type) {
    for (const Ref<Level>& quest : game.Wallet().levels) {
        if (quest->type == type) {
            return *quest;
        }
    }
    throw std::logic_error("the scene has no quest of this type");
}

TEST(LevelTest, AdvanceQuestsAddsToEveryQuestOfTheTypeAndSkipsGoneOnes) {
    EconomyScene game;
    game.Frames(1);
    Level& blocks = QuestOfType(game, Type::destroyBlock);
    Level& levels = QuestOfType(game, Type::completeLevel);
    // A second destroyBlock quest that goes away: its entry stays in the list.
    GameObject& extraObject = game.scene.CreateObject("ExtraQuest");
    Level& extra = extraObject.AddComponent<Level>();
    extra.type = Type::destroyBlock;
    // The list holds references that do not keep the quest alive, so an entry can outlast its
    // object.
    game.Wallet().levels.push_back(extra.RefTo<Level>());

    AdvanceQuests(Type::destroyBlock, 3);
    EXPECT_EQ(blocks.progression, 3);
    EXPECT_EQ(extra.progression, 3);
    EXPECT_EQ(levels.progression, 0);

    game.scene.Remove(extraObject);
    game.Frames(1);
    // The entry of the removed quest must be passed over without stopping the walk: the remaining
    // quest goes from 3 to 5.
    AdvanceQuests(Type::destroyBlock, 2);
    EXPECT_EQ(blocks.progression, 5);
}

TEST(LevelTest, SetupLoadsProgressCollectedMarkAndUnlocksByLevel) {
    struct Case {
        std::string what;
        int32_t storedProgress;
        bool collected;
        int32_t playerLevel;
        int32_t expectedProgress;
        bool unlocked;
    };
    const std::vector<Case> cases{
        {"fresh and unlocked", 0, false, 2, 0, true},
        {"stored progress, still locked", 40, false, 1, 40, false},
        {"collected", 120, true, 5, 1000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyScene game;
        Level& quest = QuestOfType(game, Type::perfectWave); // unlocks at level 2
        game.Store().SetInt(Level::ProgressionKey(quest.id), c.storedProgress);
        game.Store().SetInt(Level::CollectedKey(quest.id), c.collected ? 1 : 0);
        game.Store().SetInt("CURRENT_LEVEL", c.playerLevel);
        game.Frames(1);
        // Just long enough for the set-up at half a second to have run.
        game.Seconds(0.55f);

        EXPECT_EQ(quest.progression, c.expectedProgress);
        EXPECT_EQ(quest.isUnlocked, c.unlocked);
        EXPECT_EQ(quest.locked->ActiveSelf(), !c.unlocked);
        EXPECT_EQ(quest.rewardCollected, c.collected);
        EXPECT_EQ(quest.completedIndicator->ActiveSelf(), c.collected);
        if (c.collected) {
            EXPECT_FALSE(quest.button->Object().ActiveSelf());
        }
    }
}

TEST(LevelTest, TakingTheRewardIsStoredForGood) {
    EconomyScene game;
    game.Frames(1);
    Level& quest = QuestOfType(game, Type::destroyBlock);
    // Shown by hand, so that hiding it again can be seen.
    quest.button->Object().SetActive(true);
    quest.SetCompletedStatus();
    EXPECT_TRUE(quest.rewardCollected);
    EXPECT_TRUE(quest.completedIndicator->ActiveSelf());
    EXPECT_FALSE(quest.button->Object().ActiveSelf());
    // The key is written out instead of taken from CollectedKey, so a changed name, which would
    // lose the marks players have saved, fails here.
    EXPECT_EQ(game.Store().GetInt("QUEST_COLLECTED_" + std::to_string(quest.id)), 1);
}

// The quests list shown, with whatever holds it: quests run their frame check only then.
void ShowQuests(EconomyScene& game) {
    // An object is active in the scene only if all its parents are, so the walk goes from the list
    // up to the root and switches on each one.
    for (GameObject* shown = &game.Object("QuestList"); shown != nullptr;
         shown = shown->Parent().Get()) {
        shown->SetActive(true);
    }
}

TEST(LevelTest, ALockedQuestDiscardsProgressUntilTheLevelUnlocksIt) {
    EconomyScene game;
    ShowQuests(game);
    game.Seconds(1.0f);
    Level& quest = QuestOfType(game, Type::perfectWave); // unlocks at level 2
    ASSERT_EQ(quest.levelToUnlock, 2);
    // The level is set directly, without a level-up, so no panel opens and time keeps running.
    game.Bar().level = 1;
    AdvanceQuests(Type::perfectWave, 5);
    EXPECT_EQ(quest.progression, 5); // counted, locked or not
    // The frame check, not AdvanceQuests, throws the progress of a locked quest away.
    game.Frames(1);
    EXPECT_EQ(quest.progression, 0);
    EXPECT_FALSE(quest.isUnlocked);
    EXPECT_TRUE(quest.locked->ActiveSelf());

    game.Bar().level = 2;
    game.Frames(1);
    EXPECT_TRUE(quest.isUnlocked);
    EXPECT_FALSE(quest.locked->ActiveSelf());
    EXPECT_EQ(quest.progression, 0); // unlocked by a frame, it starts from nothing
    AdvanceQuests(Type::perfectWave, 5);
    game.Frames(1);
    EXPECT_EQ(quest.progression, 5);
    EXPECT_FLOAT_EQ(quest.fillBar->fillAmount, 5.0f / static_cast<float>(quest.allProgression));
}

// The quests' progress reaches the store together, a second and a half in and every 7 s after.
TEST(LevelTest, EveryQuestsProgressIsStoredEverySevenSeconds) {
    EconomyScene game;
    // A high level keeps both quests unlocked; a locked one would lose its progress in the next
    // frame, before any save.
    game.Store().SetInt("CURRENT_LEVEL", 100);
    ShowQuests(game);
    game.Seconds(1.0f);
    const Level& blocks = QuestOfType(game, Type::destroyBlock);
    const Level& waves = QuestOfType(game, Type::perfectWave);
    const auto stored = [&game](const Level& quest) {
        return game.Store().GetInt(Level::ProgressionKey(quest.id), -1);
    };
    AdvanceQuests(Type::destroyBlock, 3);
    AdvanceQuests(Type::perfectWave, 2);
    // This reaches 2 s, past the save at about 1.5 s. The next is due at about 8.5 s, so at 8 s
    // the store still holds 3, and at 9 s it holds 3 + 4 = 7.
    game.Seconds(1.0f);
    EXPECT_EQ(stored(blocks), 3);
    EXPECT_EQ(stored(waves), 2);

    AdvanceQuests(Type::destroyBlock, 4);
    game.Seconds(6.0f);
    EXPECT_EQ(stored(blocks), 3);
    game.Seconds(1.0f);
    EXPECT_EQ(stored(blocks), 7);
    EXPECT_EQ(stored(waves), 2);
}

TEST(LevelTest, AnUpgradeLevelQuestFollowsItsLevelWhateverWasStored) {
    EconomyScene game;
    Level& quest = QuestOfType(game, Type::tapLevel);
    game.Store().SetInt(Level::ProgressionKey(quest.id), 19);
    // The quest has to be unlocked, or the frame check would set its progress to 0 instead of the
    // upgrade's level.
    game.Store().SetInt("CURRENT_LEVEL", quest.levelToUnlock);
    game.Store().SetInt("TAPDAMAGE", 4);
    ShowQuests(game);
    game.Seconds(1.0f);
    EXPECT_EQ(quest.progression, 4);
    // The quest copies the wallet's tap damage level in the frame check, so a change shows one
    // frame later and the stored 19 has no effect.
    game.Wallet().tapDamageLevel = 7;
    game.Frames(1);
    EXPECT_EQ(quest.progression, 7);
}

TEST(LevelTest, TheRewardButtonShowsOnAFullBarAndPaysOnceWithTheMoneyStored) {
    EconomyScene game;
    ShowQuests(game);
    game.Seconds(1.0f);
    Level& quest = QuestOfType(game, Type::destroyBlock);
    ASSERT_TRUE(quest.isUnlocked);

    // One short of the target is the last value at which the button stays hidden and CollectMoney
    // pays nothing.
    AdvanceQuests(Type::destroyBlock, quest.allProgression - 1);
    game.Frames(1);
    EXPECT_FALSE(quest.button->Object().ActiveSelf());
    quest.CollectMoney(2500); // not full: nothing happens
    EXPECT_EQ(game.Wallet().money.ToString(), "0");
    EXPECT_FALSE(quest.rewardCollected);

    AdvanceQuests(Type::destroyBlock, 1);
    game.Frames(1);
    EXPECT_TRUE(quest.button->Object().ActiveSelf());
    quest.CollectMoney(2500);
    EXPECT_EQ(game.Wallet().money.ToString(), "2500");
    EXPECT_TRUE(quest.rewardCollected);
    EXPECT_FALSE(quest.button->Object().ActiveSelf());
    EXPECT_TRUE(quest.completedIndicator->ActiveSelf());
    // The collected mark and the money it paid are stored together, before any periodic save.
    EXPECT_EQ(game.Store().GetInt(Level::CollectedKey(quest.id)), 1);
    EXPECT_EQ(game.Store().GetString("MONEY"), "2500");

    quest.CollectMoney(2500); // a second press does nothing
    // The other kind of reward is taken here on the same quest, which is already collected; the
    // wallet must not change.
    quest.UnlockProfileIcon(0);
    game.Frames(1);
    EXPECT_EQ(game.Wallet().money.ToString(), "2500");
    EXPECT_FALSE(quest.button->Object().ActiveSelf()); // a collected quest keeps it hidden
}

TEST(LevelTest, ACollectedQuestStaysCollectedAcrossARestart) {
    testing_support::TempFolder folder;
    int32_t id = 0;
    {
        EconomyScene game(Preferences::OpenFile(folder / "progress.db"));
        ShowQuests(game);
        game.Seconds(1.0f);
        Level& quest = QuestOfType(game, Type::destroyBlock);
        id = quest.id;
        AdvanceQuests(Type::destroyBlock, quest.allProgression);
        game.Frames(1);
        // This happens about a second in, before the first periodic save, so the mark cannot
        // depend on that save.
        quest.UnlockProfileIcon(0);
    }
    EconomyScene again(Preferences::OpenFile(folder / "progress.db"));
    ShowQuests(again);
    again.Seconds(1.0f);
    Level& quest = QuestOfType(again, Type::destroyBlock);
    // The saved keys contain the id, so it must be the same in every run, or the mark would go to
    // another quest.
    EXPECT_EQ(quest.id, id);
    EXPECT_TRUE(quest.rewardCollected);
    EXPECT_EQ(quest.progression, 1000000);
    EXPECT_TRUE(quest.completedIndicator->ActiveSelf());
    EXPECT_FALSE(quest.button->Object().ActiveSelf());
    // The loaded progress is past the target, so only the collected mark stops this payment. The
    // first reward was an icon, which is why the wallet is empty.
    quest.CollectMoney(2500);
    EXPECT_EQ(again.Wallet().money.ToString(), "0");
}

TEST(LevelTest, ProgressStopsAtTheLargest32BitValueInsteadOfWrappingRound) {
    EconomyScene game;
    game.Frames(1);
    Level& quest = QuestOfType(game, Type::destroyBlock);
    // Ten below the limit, adding 11 would wrap by one.
    quest.progression = std::numeric_limits<int32_t>::max() - 10;
    AdvanceQuests(Type::destroyBlock, 11);
    EXPECT_EQ(quest.progression, std::numeric_limits<int32_t>::max());
    // This amount would overflow even a 64-bit sum with the current progress, so the limit has to
    // be applied without forming that sum.
    AdvanceQuests(Type::destroyBlock, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(quest.progression, std::numeric_limits<int32_t>::max());
    AdvanceQuests(Type::destroyBlock, 1);
    EXPECT_EQ(quest.progression, std::numeric_limits<int32_t>::max());
}

TEST(LevelTest, ProgressIsFirstStoredOneAndAHalfSecondsAfterTheStartThenEverySevenSeconds) {
    EconomyScene game;
    game.Frames(1); // the wallet starts its routines here
    Level& quest = QuestOfType(game, Type::destroyBlock);
    const std::string key = Level::ProgressionKey(quest.id);
    AdvanceQuests(Type::destroyBlock, 3);
    // The list is hidden here, which shows that saving does not depend on the quests' frame check.
    // At 1.4 s nothing is stored, not even a 0.
    game.Seconds(1.4f);
    EXPECT_FALSE(game.Store().HasKey(key));
    AdvanceQuests(Type::destroyBlock, 3); // set-up at 0.5 s loaded 0 over the first 3
    game.Seconds(0.2f);
    EXPECT_EQ(game.Store().GetInt(key, -1), 3);
    AdvanceQuests(Type::destroyBlock, 4);
    // About 8.3 s in, just short of the second save at 1.5 + 7 = 8.5 s; the 0.4 s below goes past
    // it.
    game.Seconds(6.7f);
    EXPECT_EQ(game.Store().GetInt(key, -1), 3);
    game.Seconds(0.4f);
    EXPECT_EQ(game.Store().GetInt(key, -1), 7);
}

} // namespace
} // namespace hailstone
