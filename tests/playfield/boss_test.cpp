/*
 * Checks how the blocks of a boss map drive the progress bar and the boss quest. The fixture
 * builds maps with chosen hit points, ties them to the bar through bossHolder and damages them
 * with a switched-off ball, so each result follows from the numbers in the test. A map is built
 * before the bar is shown, because the bar sums the blocks it finds; hits come after that, and
 * frames must run before the bar is read. The last test instead lets the director reach a boss
 * wave of its own.
 */
#include "engine/ui/slider.hpp"
#include "playfield/boss_modifier.hpp"
#include "playfield/boss_progression.hpp"
#include "playfield/playfield_fixture.hpp"
#include "shooter/ball.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

using testing_support::PlayfieldScene;

// Boss maps built by hand, so their hit points are known; the tutorial keeps the director's own
// waves away.
class BossTest : public ::testing::Test {
protected:
    void SetUp() override { field.PassQuestSetUp(); }

    // Children are added in the order of hitPoints, so BlockAt(map, i) returns the block that was
    // given hitPoints[i]. Three blocks land at x = -1.5, -0.83 and -0.16.
    GameObject& MakeMap(const std::vector<int64_t>& hitPoints) {
        GameObject& map = field.scene.CreateObject("TestBossMap");
        map.SetPosition({0.0f, 2.0f});
        float x = -1.5f;
        for (int64_t hp : hitPoints) {
            GameObject& member =
                field.scene.Instantiate(field.Director().blocksToSpawn[0], map.SelfRef());
            member.SetLocalPosition({x, 0.0f});
            x += 0.67f;
            // Set before any frame runs, so the total the bar takes later is built from this
            // value.
            member.GetComponent<Block>()->hp = Decimal(hp);
        }
        return map;
    }

    // Shows the bar for `map` as the director does, and waits until it has taken the blocks.
    BossProgression& ShowBar(GameObject& map) {
        GameObject& bar = *field.Director().bossProgress;
        bar.SetActive(true);
        auto& progression = *bar.GetComponent<BossProgression>();
        progression.bossHolder = map.SelfRef();
        field.Seconds(0.2f);
        return progression;
    }

    float BarValue() {
        return field.Director().bossProgress->GetComponentInChildren<Slider>()->Value();
    }

    // Calls the hit handler directly instead of flying a ball into the block. The ball is disabled
    // and only carries its damage, so one call is exactly one hit.
    void Hit(Block& block, int32_t damage) {
        GameObject& object = field.scene.CreateObject("Ball");
        object.tag = "Ball";
        auto& ball = object.AddComponent<Ball>();
        ball.SetEnabled(false);
        ball.damage = Decimal(damage);
        block.HitByBallOf(ball);
    }

    Block& BlockAt(GameObject& map, std::size_t index) {
        return *map.Child(index).GetComponent<Block>();
    }

    PlayfieldScene field{/*firstLaunch=*/true};
};

TEST_F(BossTest, ModifierMultipliesTheBlocksHitPointsOnceWhicheverStartsFirst) {
    for (const bool modifierFirst : {false, true}) {
        SCOPED_TRACE(modifierFirst ? "modifier added first" : "block added first");
        GameObject& object = field.scene.CreateObject("BossBlock");
        GameObject& number = field.scene.CreateObject("Number", object.SelfRef());
        number.AddComponent<WorldText>();
        if (modifierFirst) {
            object.AddComponent<BossModifier>().multiplier = 3;
        }
        auto& block = object.AddComponent<Block>();
        block.hp = Decimal(1000);
        if (!modifierFirst) {
            object.AddComponent<BossModifier>().multiplier = 3;
        }
        field.Frames(3);
        EXPECT_EQ(block.hp, Decimal(3000));
        EXPECT_EQ(block.maxHp, Decimal(3000));
        EXPECT_EQ(block.hpText->text, GetSuffix(Decimal(3000)));
        // A multiplication repeated in later frames would show here as 9000 or more.
        field.Frames(3);
        EXPECT_EQ(block.maxHp, Decimal(3000)) << "multiplied only once";
    }
}

TEST_F(BossTest, BarShowsTheShareOfHitPointsLeftCountingOverkill) {
    GameObject& map = MakeMap({100, 200, 300});
    BossProgression& progression = ShowBar(map);
    EXPECT_EQ(progression.allHp, 600.0f);
    EXPECT_EQ(BarValue(), 1.0f);

    // Takes the block of 300 down to 150, which leaves 450 of 600, or 0.75.
    Hit(BlockAt(map, 2), 150);
    field.Frames(2); // the bar shows the sum of the previous frame
    EXPECT_FLOAT_EQ(BarValue(), 0.75f);

    Hit(BlockAt(map, 0), 130); // destroys it 30 below zero
    field.Frames(2);
    // The whole 130 is subtracted although the block had only 100: 450 - 130 = 320. A sum that
    // stopped at zero for this block would give 350.
    EXPECT_FLOAT_EQ(progression.currentHp, 450.0f - 130.0f);
    EXPECT_FLOAT_EQ(BarValue(), 320.0f / 600.0f);
}

TEST_F(BossTest, BossQuestCountsOnceWhenTheBarFirstRunsEmpty) {
    for (int bossWave = 0; bossWave < 2; ++bossWave) {
        GameObject& map = MakeMap({10, 20});
        ShowBar(map);
        // The second pass starts from the 1 earned in the first, and the check at the end of the
        // pass expects it to stay 1.
        EXPECT_EQ(field.QuestProgress(Type::destroyBoss), bossWave == 0 ? 0 : 1);
        Hit(BlockAt(map, 0), 10);
        Hit(BlockAt(map, 1), 20);
        field.Frames(3);
        EXPECT_EQ(BarValue(), 0.0f);
        EXPECT_EQ(field.QuestProgress(Type::destroyBoss), 1) << "boss wave " << bossWave;
        // Hiding the bar and removing the map ends this pass, so the next ShowBar activates the
        // bar again with a new holder.
        field.Director().bossProgress->SetActive(false);
        field.scene.Remove(map);
        field.Frames(1);
    }
}

TEST_F(BossTest, EmptySumsBeforeTheFirstBossDoNotCountAsAnEmptyBar) {
    GameObject& bar = *field.Director().bossProgress;
    bar.SetActive(true); // no boss map yet: the bar waits for one
    field.Seconds(0.5f);
    // With no blocks the sum is zero, just as it is after a beaten boss; the quest must tell the
    // two apart.
    EXPECT_EQ(field.QuestProgress(Type::destroyBoss), 0);
}

TEST_F(BossTest, ABossThatLeavesWithBlocksStandingNeverEmptiesTheBar) {
    GameObject& map = MakeMap({50, 50});
    ShowBar(map);
    Hit(BlockAt(map, 0), 50);
    field.scene.Remove(map); // the rest leaves the field
    field.Frames(5);
    // One of two blocks of 50 was destroyed, so 50 of 100 remains. The removed block must not
    // count as lost hit points.
    EXPECT_FLOAT_EQ(BarValue(), 0.5f);
    EXPECT_EQ(field.QuestProgress(Type::destroyBoss), 0);
}

TEST(BossWave, DirectorsBossMapsCarryMultipliedBlocksAndDescend) {
    PlayfieldScene field;
    for (int wave = 1; wave <= 4; ++wave) {
        // Clearing the list lets the next frame start a wave, so four passes reach wave 4, the
        // first boss wave.
        field.Director().DestroyAllBlocks();
        field.Frames(1);
    }
    GameObject& map = *field.Director().prevWaveCenter;
    ASSERT_NE(map.GetComponentInChildren<BossModifier>(), nullptr);
    field.Seconds(2.0f);
    EXPECT_LT(map.Position().y, 8.0f);
    const auto& progression = *field.Director().bossProgress->GetComponent<BossProgression>();
    EXPECT_EQ(progression.blocks.size(), map.GetComponentsInChildren<Block>().size());
    EXPECT_GT(progression.allHp, 0.0f);
}

} // namespace
} // namespace hailstone
