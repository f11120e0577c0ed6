#include "economy/economy_scene_fixture.hpp"
#include "economy/level.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EconomyScene;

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
    game.Wallet().levels.push_back(extra.RefTo<Level>());

    AdvanceQuests(Type::destroyBlock, 3);
    EXPECT_EQ(blocks.progression, 3);
    EXPECT_EQ(extra.progression, 3);
    EXPECT_EQ(levels.progression, 0);

    game.scene.Remove(extraObject);
    game.Frames(1);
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
    quest.button->Object().SetActive(true);
    quest.SetCompletedStatus();
    EXPECT_TRUE(quest.rewardCollected);
    EXPECT_TRUE(quest.completedIndicator->ActiveSelf());
    EXPECT_FALSE(quest.button->Object().ActiveSelf());
    EXPECT_EQ(game.Store().GetInt("QUEST_COLLECTED_" + std::to_string(quest.id)), 1);
}

} // namespace
} // namespace hailstone
