/*
 * Checks the level bar inside a real scene: a count of destroyed blocks that fills up to a
 * level-up or falls below zero to a game over. The tests write saved values to the store before
 * the first frame, which loads them, then set the count by hand and run another frame, in which
 * the bar reacts. Both outcomes open a panel and set the time scale to 0 until its button is
 * pressed. Bar, wallet and store are checked together, because a level-up changes all three in the
 * same frame.
 */
#include "economy/economy_scene_fixture.hpp"
#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "engine/log_capture.hpp"
#include "foundation/saved_keys.hpp"
#include "offers/ads.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EconomyScene;

// Gives the progress of the first completeLevel quest in the wallet's list. Without one it fails
// the test and returns -1, a value no caller expects.
int32_t CompleteLevelProgress(EconomyScene& game) {
    for (const Ref<Level>& quest : game.Wallet().levels) {
        if (quest->type == Type::completeLevel) {
            return quest->progression;
        }
    }
    ADD_FAILURE() << "the scene has no completeLevel quest";
    return -1;
}

TEST(LevelBarTest, BlocksNeededGrowWithTheLevelUpTo850) {
    // The rows sit on both sides of the steps. Level 14 needs 100 + 14 * 10 = 240, while 15 needs
    // 265, 15 more than that rule gives. Level 69 is the first at 850, and the need stays there
    // for higher levels.
    const std::vector<std::pair<int32_t, int32_t>> neededByLevel{
        {0, 100},  {1, 110},  {14, 240}, {15, 265}, {30, 430},
        {60, 760}, {68, 840}, {69, 850}, {70, 850}, {1000, 850}};
    for (const auto& [level, needed] : neededByLevel) {
        EXPECT_EQ(LevelBar::BlocksNeededFor(level), needed) << "level " << level;
    }
}

TEST(LevelBarTest, NewPlayerStartsAtLevelZeroWithAHundredBlocksToGo) {
    EconomyScene game;
    game.Frames(1);
    EXPECT_EQ(game.Bar().level, 0);
    EXPECT_EQ(game.Bar().allBlocksToUpgrade, 100);
    EXPECT_EQ(game.TextOf("LevelCaption"), "LEVEL  0");
    EXPECT_EQ(game.TextOf("LevelProgressText"), "0 / 100");
    // Setting the count is enough: the bar reads it in the next frame and redraws the text and the
    // fill, here 37 / 100 = 0.37.
    game.Bar().destroyedBlocks = 37;
    game.Frames(1);
    EXPECT_EQ(game.TextOf("LevelProgressText"), "37 / 100");
    EXPECT_FLOAT_EQ(game.Object("LevelBarFill").GetComponent<Slider>()->Value(), 0.37f);
}

TEST(LevelBarTest, AFullBarRaisesTheLevelPaysTheBonusAndFreezesPlay) {
    struct Case {
        int32_t levelBefore;
        int32_t destroyed; // reached in one frame, possibly beyond the requirement
        std::string bonusText;
        Decimal bonus;
        int32_t nextNeeded;
    };
    // The bonuses fit 850 * (level + 1) squared: level 4 pays 850 * 25 = 21250, shown with three
    // figures as 21.2K. The row with 400 blocks at level 1 goes far past the 110 needed, yet gains
    // one level, and the surplus is dropped instead of carried over.
    for (const Case& c : std::vector<Case>{{0, 100, "850", Decimal(850), 110},
                                           {1, 110, "3.40K", Decimal(3400), 120},
                                           {1, 400, "3.40K", Decimal(3400), 120},
                                           {4, 140, "21.2K", Decimal(21250), 150}}) {
        SCOPED_TRACE("from level " + std::to_string(c.levelBefore));
        EconomyScene game;
        // This has to come before the first frame, since the level is read from the store only at
        // the start.
        game.Store().SetInt("CURRENT_LEVEL", c.levelBefore);
        game.Frames(1);
        game.Bar().destroyedBlocks = c.destroyed;
        game.Frames(1);

        EXPECT_EQ(game.Bar().level, c.levelBefore + 1);
        EXPECT_EQ(game.Wallet().money, c.bonus);
        EXPECT_EQ(game.TextOf("LevelUpBonusText"), c.bonusText);
        EXPECT_EQ(game.Bar().destroyedBlocks, 0);
        EXPECT_EQ(game.Bar().allBlocksToUpgrade, c.nextNeeded);
        EXPECT_EQ(game.TextOf("LevelCaption"), "LEVEL  " + std::to_string(c.levelBefore + 1));
        EXPECT_EQ(game.scene.time.timeScale, 0.0f);
        EXPECT_TRUE(game.Shown("LevelUpPanel"));
        EXPECT_TRUE(game.Shown("LevelUpEffect"));
        EXPECT_EQ(CompleteLevelProgress(game), 1);
        // The level, the reset count and the money with the bonus are stored at once.
        EXPECT_EQ(game.Store().GetInt("CURRENT_LEVEL"), c.levelBefore + 1);
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(game.Store().GetInt("DESTROYEDBLOCKS", -1), 0);
        EXPECT_EQ(game.Store().GetString("MONEY"), c.bonus.ToString());

        // One level-up only, however long the panel stays open.
        game.Seconds(2.0f);
        EXPECT_EQ(game.Bar().level, c.levelBefore + 1);
        EXPECT_EQ(game.Wallet().money, c.bonus);
    }
}

// Money already at the largest amount the wallet holds: the bonus cannot be added, yet the
// level-up completes once and play freezes, instead of failing half way every frame.
TEST(LevelBarTest, ALevelUpWithMoneyAtItsLargestCompletesOnce) {
    EconomyScene game;
    game.Store().SetString("MONEY", Decimal::MaxValue.ToString());
    game.Frames(1);
    game.Bar().destroyedBlocks = 100;
    // The first frame levels up. The other two would show a second level-up, or a count left at
    // 100 by one that broke off.
    game.Frames(3);
    EXPECT_EQ(game.Bar().level, 1);
    EXPECT_EQ(game.Bar().destroyedBlocks, 0);
    EXPECT_EQ(game.Bar().allBlocksToUpgrade, 110);
    EXPECT_EQ(game.scene.time.timeScale, 0.0f);
    EXPECT_EQ(game.Wallet().money, Decimal::MaxValue);
    EXPECT_EQ(game.Store().GetInt("CURRENT_LEVEL"), 1);
}

// At the top of the level's range a full bar still pays its bonus, but the level stays, so what
// is saved always loads and imports again.
TEST(LevelBarTest, ALevelUpAtTheTopLevelKeepsTheLevel) {
    EconomyScene game;
    game.Store().SetInt("CURRENT_LEVEL", saved_ranges::kTopLevel);
    game.Frames(1);
    game.Bar().destroyedBlocks = 850;
    // The count must go back to 0 although the level stays, or the next frame would find the bar
    // full again. The second frame checks this: the wallet holds exactly one bonus.
    game.Frames(2);
    EXPECT_EQ(game.Bar().level, saved_ranges::kTopLevel);
    EXPECT_EQ(game.Bar().destroyedBlocks, 0);
    EXPECT_EQ(game.Wallet().money, LevelBar::LevelUpBonus(saved_ranges::kTopLevel));
    EXPECT_EQ(game.Store().GetInt("CURRENT_LEVEL"), saved_ranges::kTopLevel);
}

TEST(LevelBarTest, ContinueOnTheLevelUpPanelLetsPlayRunAgain) {
    EconomyScene game;
    game.Frames(1);
    game.Bar().destroyedBlocks = 100;
    game.Frames(1);
    ASSERT_EQ(game.scene.time.timeScale, 0.0f);
    // Press finds only shown objects, so this also proves that the panel's button can be reached
    // while play is frozen.
    game.Press("LevelUpContinueButton");
    EXPECT_EQ(game.scene.time.timeScale, 1.0f);
    EXPECT_FALSE(game.Shown("LevelUpPanel"));
    EXPECT_FALSE(game.Shown("LevelUpEffect"));
}

TEST(LevelBarTest, LevelUpStoresTheCountAsZeroWhateverThePeriodicSaveWrote) {
    EconomyScene game;
    game.Frames(1);
    game.Bar().destroyedBlocks = 60;
    // Just over ten seconds lets the periodic save write 60 first. If the level-up left the count
    // to the next such save, a restart in between would load the new level with the old 60 blocks.
    game.Seconds(10.1f);
    ASSERT_EQ(game.Store().GetInt("DESTROYEDBLOCKS"), 60);
    game.Bar().destroyedBlocks = 100;
    game.Frames(1);
    EXPECT_EQ(game.Store().GetInt("DESTROYEDBLOCKS", -1), 0);
}

TEST(LevelBarTest, NoLevelUpWhileTheGateIsActive) {
    EconomyScene game;
    game.Frames(1);
    // While this object is active the level-up is held back. The count may pass the requirement,
    // 150 of 100 here, and is neither cut nor reset.
    game.Bar().upgradeButton->SetActive(true);
    game.Bar().destroyedBlocks = 150;
    game.Frames(3);
    EXPECT_EQ(game.Bar().level, 0);
    EXPECT_EQ(game.Bar().destroyedBlocks, 150);
    EXPECT_EQ(game.scene.time.timeScale, 1.0f);
}

TEST(LevelBarTest, ANegativeCountIsAGameOverAndZeroIsNot) {
    struct Case {
        int32_t count;
        bool gameOver;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {-1, true}, {-85, true}}) {
        SCOPED_TRACE(c.count);
        EconomyScene game;
        game.Store().SetInt("CURRENT_LEVEL", 3);
        game.Store().SetString("MONEY", "777");
        game.Frames(1);
        game.Bar().destroyedBlocks = c.count;
        game.Frames(1);
        EXPECT_EQ(game.Shown("GameOverPanel"), c.gameOver);
        EXPECT_EQ(game.Shown("GameOverEffect"), c.gameOver);
        EXPECT_EQ(game.scene.time.timeScale, c.gameOver ? 0.0f : 1.0f);
        // A game over puts the count at 5, not 0, and takes neither level nor money. Level 3 needs
        // 100 + 3 * 10 = 130 blocks.
        EXPECT_EQ(game.Bar().destroyedBlocks, c.gameOver ? 5 : 0);
        EXPECT_EQ(game.TextOf("LevelProgressText"), c.gameOver ? "5 / 130" : "0 / 130");
        EXPECT_EQ(game.Bar().level, 3);
        EXPECT_EQ(game.Wallet().money, Decimal(777));
    }
}

TEST(LevelBarTest, TryAgainClosesTheGameOverPanelAndTheCountGoesOnFromFive) {
    EconomyScene game;
    game.Frames(1);
    game.Bar().destroyedBlocks = -1;
    game.Frames(1);
    // The count is already back at 5 during the freeze, so these frames must neither close the
    // panel nor let play run again.
    game.Seconds(3.0f); // frozen: nothing moves
    ASSERT_EQ(game.scene.time.timeScale, 0.0f);

    game.Press("GameOverTryAgainButton");
    EXPECT_EQ(game.scene.time.timeScale, 1.0f);
    EXPECT_FALSE(game.Shown("GameOverPanel"));
    EXPECT_FALSE(game.Shown("GameOverEffect"));
    // One more block on top of the 5 shows that the count itself was reset, not just its text.
    game.Bar().destroyedBlocks += 1;
    game.Frames(1);
    EXPECT_EQ(game.TextOf("LevelProgressText"), "6 / 100");
}

// A stored count outside 0 .. the requirement would open a panel in the first frame, stopping the
// clock behind the loading screen for good; it is held inside, with a line in the log.
TEST(LevelBarTest, AStoredCountOutsideTheBarIsHeldInsideAtTheStart) {
    struct Case {
        int32_t stored;
        int32_t level;
        int32_t used;
    };
    // The upper bound is one below the requirement, because a full bar would level up at once: 99
    // of 100 at level 0, and 849 of 850 at level 70.
    for (const Case& c : {Case{-20, 0, 0}, Case{100, 0, 99}, Case{1000000, 70, 849}}) {
        // The capture has to be in place before the first frame, when the stored count is read and
        // the line is written.
        const testing_support::LogCapture log;
        EconomyScene game;
        game.Store().SetInt("DESTROYEDBLOCKS", c.stored);
        game.Store().SetInt("CURRENT_LEVEL", c.level);
        game.Frames(1);
        EXPECT_EQ(game.Bar().destroyedBlocks, c.used);
        EXPECT_FALSE(game.Shown("GameOverPanel"));
        EXPECT_EQ(game.Bar().level, c.level);
        EXPECT_EQ(game.scene.time.timeScale, 1.0f);
        EXPECT_NE(log.Text().find("\"DESTROYEDBLOCKS\" holds " + std::to_string(c.stored)),
                  std::string::npos)
            << log.Text();
    }
}

TEST(LevelBarTest, StartLoadsTheLevelAndTheCount) {
    EconomyScene game;
    game.Store().SetInt("CURRENT_LEVEL", 15);
    game.Store().SetInt("DESTROYEDBLOCKS", 42);
    game.Frames(1);
    EXPECT_EQ(game.Bar().level, 15);
    EXPECT_EQ(game.Bar().destroyedBlocks, 42);
    EXPECT_EQ(game.Bar().allBlocksToUpgrade, 265);
    EXPECT_EQ(game.TextOf("LevelCaption"), "LEVEL  15");
    EXPECT_EQ(game.TextOf("LevelProgressText"), "42 / 265");
}

TEST(LevelBarTest, DoubleMoneyOffersTheBonusOfTheLevelBefore) {
    // The offer is what reaching the level before paid: at level 5 it is 850 * 4 squared = 13600,
    // the bonus for going from 3 to 4. Level 1 has no earlier level-up, and its offer is 800.
    const std::vector<std::pair<int32_t, Decimal>> offerByLevel{
        {1, Decimal(800)}, {2, Decimal(850)}, {5, Decimal(13600)}};
    for (const auto& [level, offer] : offerByLevel) {
        EconomyScene game;
        game.Store().SetInt("CURRENT_LEVEL", level);
        game.Frames(1);
        game.Bar().DoubleMoney();
        // DoubleMoney only leaves the amount with the ads object; the wallet stays as it was.
        EXPECT_EQ(ADs::_instance->moneyToAdd, offer) << "level " << level;
        EXPECT_EQ(game.Wallet().money, Decimal(0)); // paid only after a watched video
    }
}

} // namespace
} // namespace hailstone
