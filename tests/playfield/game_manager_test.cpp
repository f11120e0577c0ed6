/*
 * Checks the wave director: how a wave's average hit points are computed, how waves are built,
 * listed and replaced, and how timers, pause and background behave. The average is tested as a
 * plain function over tables of cases, while the other tests run frames of a playfield scene. On a
 * later launch the first frame starts wave 1 and fills the director's block list; a first launch
 * holds it back for the tutorial. Many tests move on by calling DestroyAllBlocks and running a
 * frame, since an empty list starts the next wave, which then reads the current level and ball
 * damage.
 */
#include "economy/statistics.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "foundation/saved_keys.hpp"
#include "playfield/block.hpp"
#include "playfield/boss_progression.hpp"
#include "playfield/game_manager.hpp"
#include "playfield/laser.hpp"
#include "playfield/move_down.hpp"
#include "playfield/playfield_fixture.hpp"
#include "scene/shooter_scene.hpp"
#include "shooter/ball.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace hailstone {
namespace {

using testing_support::PlayfieldScene;

// The inputs fit 32 bits but the expected average does not always: the largest one below is above
// 23 billion, so it is held in 64 bits.
struct AverageCase {
    int32_t level;
    int32_t ballDamage;
    int64_t averageHp;
};

// Below level 10 the values fit 5 x level + 5, whatever the damage. From level 10 they fit (level
// - 6)^2 + 5 x level + 5, held between 4 and 40 times the ball damage, plus 45 for each full 30
// levels and 20 for each full 15. Level 30 with damage 10 gives 576 + 155 = 731, held to 400, and
// 45 + 40 on top make 485.
TEST(AverageHp, FollowsLevelAndIsTiedToBallDamageFromLevelTen) {
    const AverageCase cases[] = {
        {0, 1, 5},    {1, 1, 10},   {9, 1, 50},    {10, 1, 40},    {10, 5, 71},      {10, 20, 80},
        {15, 5, 181}, {20, 3, 140}, {30, 10, 485}, {30, 100, 816}, {60, 1000, 4170},
    };
    for (const AverageCase& c : cases) {
        EXPECT_EQ(GameManager::AverageHpFor(c.level, Decimal(c.ballDamage)), c.averageHp)
            << "level " << c.level << ", ball damage " << c.ballDamage;
    }
}

// Past level 46,346 the square of the level leaves 32 bits, and past a ball damage of 53,687,091
// so does forty times it: the average keeps growing with both instead of wrapping below zero.
TEST(AverageHp, StaysInsideTheDamageBoundsAtEveryStoredLevelAndDamage) {
    const int32_t topDamage = Statistics::BallDamageAt(saved_ranges::kUncappedTopLevel);
    // The expected values below are worked out from this damage, so the test stops here if the
    // damage at that level changes.
    ASSERT_EQ(topDamage, 572499951);
    const AverageCase cases[] = {
        // The level steps alone past the bound: 40 + 45 x 3,333,333 + 20 x 6,666,666.
        {saved_ranges::kTopLevel, 1, 283333345},
        // 46,341^2 = 2,147,488,256 in single precision, past 32 bits, as is 40 x 60,000,000:
        // 2,147,719,936 after the clamp and 131,260 for the level steps.
        {46347, 60'000'000, 2147851196},
        // 40 x the top damage in single precision (22,899,998,720) and the level steps.
        {saved_ranges::kTopLevel, topDamage, 22899998720 + 283333305},
        // 99,994^2 in single precision (9,998,799,872) + 500,005, again in single precision.
        {100000, topDamage, 9999299584 + 45 * 3333 + 20 * 6666},
        {0, topDamage, 5},
    };
    for (const AverageCase& c : cases) {
        EXPECT_EQ(GameManager::AverageHpFor(c.level, Decimal(c.ballDamage)), c.averageHp)
            << "level " << c.level << ", ball damage " << c.ballDamage;
    }
    // A damage beyond 32 bits (none is stored) counts as the largest 32-bit one.
    EXPECT_GT(GameManager::AverageHpFor(100, Decimal::MaxValue), 0);
}

// The second case tells cutting from rounding: 18 gives a lower bound of 72, while 19 would give
// 76. The first holds either way, since 71 lies inside the bounds of both 4 and 5.
TEST(AverageHp, CutsTheBallDamageToAWholeNumber) {
    // 4.9 counts as 4: the bounds are 16 .. 160, so 71 stays.
    EXPECT_EQ(GameManager::AverageHpFor(10, Decimal::Parse("4.9")), 71);
    // 18.9 counts as 18: the lower bound 72 lifts the 71.
    EXPECT_EQ(GameManager::AverageHpFor(10, Decimal::Parse("18.9")), 72);
}

class WaveDirectorTest : public ::testing::Test {
protected:
    PlayfieldScene field;
};

TEST_F(WaveDirectorTest, FirstWaveStartsInTheFirstFrameWithTheLevelsAverage) {
    field.Frames(1);
    ASSERT_EQ(field.Director().waveNum, 1);
    EXPECT_EQ(field.Director().averageHp, 5); // level 0
    GameObject* group = field.Director().prevWaveCenter.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->GetComponent<MoveDown>(), nullptr);
    // Still exactly at the starting height: the frame that creates the group has not moved it yet.
    EXPECT_EQ(group->Position(), (Vec2{0.0f, 8.0f}));
    EXPECT_FALSE(field.Director().bossProgress->ActiveSelf());
}

TEST_F(WaveDirectorTest, OrdinaryWaveFillsDistinctGridCellsAndListsOnlyNonLasers) {
    field.Frames(1);
    GameObject& group = *field.Director().prevWaveCenter;
    const std::size_t members = group.ChildCount();
    // The grid has 8 columns (-3 to 4) and 13 rows (-3 to 9), so 104 cells in all; a wave fills at
    // least half of them.
    EXPECT_GE(members, 52u);
    EXPECT_LE(members, 104u);

    std::set<std::pair<int, int>> cells;
    std::size_t lasers = 0;
    for (const Ref<GameObject>& child : group.Children()) {
        // A cell lies at 0.67 x column - 0.3 across and 0.67 x row up. Column 4 is at 2.38, and
        // (2.38 + 0.3) / 0.67 leads back to 4; rounding absorbs the float error.
        const Vec2 at = child->LocalPosition();
        // Back from the local position to the grid cell.
        const int x = static_cast<int>(std::lround((at.x + 0.3f) / 0.67f));
        const int y = static_cast<int>(std::lround(at.y / 0.67f));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 5);
        EXPECT_GE(y, -3);
        EXPECT_LT(y, 10);
        EXPECT_TRUE(cells.insert({x, y}).second) << "cell " << x << "," << y << " used twice";
        if (child->GetComponent<Laser>() != nullptr) {
            ++lasers;
            EXPECT_EQ(child->LocalScale(), (Vec2{0.5f, 0.5f}));
        } else {
            EXPECT_EQ(child->LocalScale(), (Vec2{0.55f, 0.55f}));
        }
    }
    // Lasers are members of the group but stay out of the list, which is why a wave can count as
    // finished while they still stand.
    EXPECT_EQ(field.Director().blocks.size(), members - lasers);
    for (const Ref<GameObject>& entry : field.Director().blocks) {
        EXPECT_TRUE(entry->IsDescendantOf(group));
    }
}

TEST_F(WaveDirectorTest, MemberHitPointsGrowWithTheirIndex) {
    field.Frames(1);
    // At average 5, member i has hit points in [0.1 i + 1, 0.1 i + 7.5], cut to whole numbers.
    int index = 0;
    for (const Ref<GameObject>& child : field.Director().prevWaveCenter->Children()) {
        if (const auto* block = child->GetComponent<Block>()) {
            const float c = static_cast<float>(index) * 0.1f;
            // Member 10 has c = 1, so its hit points lie between 2 and 8, the upper 8.5 being cut.
            EXPECT_GE(block->hp, Decimal(static_cast<int64_t>(c + 1.0f))) << "member " << index;
            EXPECT_LE(block->hp, Decimal(static_cast<int64_t>(c + 7.5f))) << "member " << index;
        }
        // Lasers advance the index too, because the growth follows the place among all members and
        // not among the blocks alone.
        ++index;
    }
}

TEST_F(WaveDirectorTest, SameSeedBuildsTheSameWave) {
    PlayfieldScene other;
    field.Frames(1);
    other.Frames(1);
    const auto first = field.Director().prevWaveCenter->Children();
    const auto second = other.Director().prevWaveCenter->Children();
    // Must hold before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->LocalPosition(), second[i]->LocalPosition());
        EXPECT_EQ(first[i]->name, second[i]->name);
    }
}

TEST_F(WaveDirectorTest, NextWaveWaitsUntilThePreviousRootIsStrictlyBelowMinusEight) {
    field.Frames(1);
    GameObject& group = *field.Director().prevWaveCenter;
    group.GetComponent<MoveDown>()->SetEnabled(false); // hold it where the test puts it

    group.SetPosition({0.0f, -8.0f});
    field.Frames(1);
    EXPECT_EQ(field.Director().waveNum, 1) << "exactly -8 is not below -8";

    group.SetPosition({0.0f, -8.001f});
    field.Frames(1);
    EXPECT_EQ(field.Director().waveNum, 2);
    EXPECT_NE(field.Director().prevWaveCenter.Get(), &group);
}

TEST_F(WaveDirectorTest, EmptyListStartsTheNextWaveWhereverThePreviousOneIs) {
    field.Frames(1);
    const GameObject* first = field.Director().prevWaveCenter.Get();
    field.Director().DestroyAllBlocks();
    EXPECT_TRUE(field.Director().blocks.empty());
    field.Frames(1);
    EXPECT_EQ(field.Director().waveNum, 2);
    EXPECT_NE(field.Director().prevWaveCenter.Get(), first);
}

TEST_F(WaveDirectorTest, EveryFifthWaveFromTheFourthIsABossWave) {
    std::vector<bool> boss;
    for (int wave = 1; wave <= 10; ++wave) {
        // In the first pass the list is still empty and the call changes nothing; the frame then
        // starts wave 1. From there each pass adds one wave, so the loop counter and waveNum stay
        // equal.
        field.Director().DestroyAllBlocks();
        field.Frames(1);
        ASSERT_EQ(field.Director().waveNum, wave);
        boss.push_back(field.Director().bossProgress->ActiveSelf());
    }
    // Waves 4 and 9 are the boss waves. The bar must also be hidden again in wave 5, when an
    // ordinary wave follows.
    const std::vector<bool> expected{false, false, false, true, false,
                                     false, false, false, true, false};
    EXPECT_EQ(boss, expected);
}

TEST_F(WaveDirectorTest, BossWaveListsEveryBossBlockWithItsShareOfTheAverage) {
    for (int wave = 1; wave <= 4; ++wave) {
        field.Director().DestroyAllBlocks();
        field.Frames(1);
    }
    GameObject& map = *field.Director().prevWaveCenter;
    EXPECT_EQ(map.Position(), (Vec2{0.0f, 8.0f}));
    EXPECT_TRUE(field.Director().bossProgress->GetComponent<BossProgression>()->bossHolder.Is(map));
    const auto blocks = map.GetComponentsInChildren<Block>();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(field.Director().blocks.size(), blocks.size());
    // Average 5: 0.6 x 5 .. 0.8 x 5 cut to whole numbers is 3 or 4 before any multiplier.
    for (const Block* block : blocks) {
        EXPECT_GE(block->hp, Decimal(3));
        EXPECT_LE(block->hp, Decimal(4));
    }
}

TEST_F(WaveDirectorTest, AverageFollowsTheBallDamageAtWaveStart) {
    field.Frames(1);
    field.Bar().level = 10;
    // At level 10 the average before the bounds is 71. Damage 1 allows 4 to 40 and lowers it to
    // 40, damage 5 allows 20 to 200 and keeps it, and damage 20 allows 80 to 800 and lifts it to
    // 80.
    const std::pair<int32_t, int64_t> steps[] = {{1, 40}, {5, 71}, {20, 80}};
    for (const auto& [damage, average] : steps) {
        field.Wallet().ballDamage = Decimal(damage);
        field.Director().DestroyAllBlocks();
        field.Frames(1);
        EXPECT_EQ(field.Director().averageHp, average) << "ball damage " << damage;
    }
}

TEST_F(WaveDirectorTest, DestroyAllBlocksSkipsGoneEntriesAndPaysNothing) {
    field.Frames(1);
    auto& listed = field.Director().blocks;
    ASSERT_GE(listed.size(), 3u);
    // Two entries whose objects go away without leaving the list.
    field.scene.Remove(*listed[0]);
    // Removing an object leaves its entry in the list. After the frame below the entry refers to
    // nothing, which is the state DestroyAllBlocks has to skip.
    field.scene.Remove(*listed[1]);
    const Ref<GameObject> survivor = listed[2];
    field.Director().firstLaunch = true; // no new wave in the frames below
    field.Frames(1);
    ASSERT_FALSE(listed[0]);
    ASSERT_TRUE(survivor);

    // Taken just before the call, so that a payment or a count made for the survivor would show.
    const Decimal money = field.Wallet().money;
    const int32_t destroyed = field.Bar().destroyedBlocks;
    field.Director().DestroyAllBlocks();
    EXPECT_TRUE(listed.empty());
    // The list is empty at once, but the survivor's object is expected gone only after a frame.
    field.Frames(1);
    EXPECT_FALSE(survivor) << "a listed block is destroyed";
    EXPECT_EQ(field.Wallet().money, money);
    EXPECT_EQ(field.Bar().destroyedBlocks, destroyed);

    field.Director().DestroyAllBlocks(); // on an empty list: nothing happens
    EXPECT_TRUE(listed.empty());
}

TEST_F(WaveDirectorTest, OnlyTheLaserBlocksLeftCountsAsFinished) {
    field.Frames(1);
    GameObject& group = *field.Director().prevWaveCenter;
    // Walks a copy, so the loop stays valid even if destroying a block takes its entry out of the
    // director's list.
    for (const Ref<GameObject>& entry : std::vector(field.Director().blocks)) {
        entry->GetComponent<Block>()->DestroyBlock();
    }
    field.Director().blocks.clear();
    field.Frames(1);
    EXPECT_EQ(field.Director().waveNum, 2);
    EXPECT_TRUE(group.SelfRef()) << "the old group still holds its lasers";
}

TEST_F(WaveDirectorTest, EveryChangeTheGameMakesToTheBlockListMovesItsCountOfChanges) {
    field.Frames(1);
    GameManager& director = field.Director();
    GameObject& ballObject = field.scene.CreateObject("Ball");
    auto& ball = ballObject.AddComponent<Ball>();
    ball.SetEnabled(false); // carries its damage only
    // Far above the hit points of a wave with average 5, so a single hit destroys the block.
    ball.damage = Decimal(1000000);
    // Looks up the front entry anew on each call, since the change before may have taken the
    // previous one out of the list.
    const auto firstListed = [&] { return director.blocks.front()->GetComponent<Block>(); };
    // The order matters: the first two changes need a listed block, and the last one empties the
    // list, after which there would be no front entry to take.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a block destroyed by a ball", [&] { firstListed()->HitByBallOf(ball); }},
        {"a block at the bottom", [&] { firstListed()->TouchBottom(); }},
        {"a new wave", [&] { director.Spawn(); }},
        {"a boss map", [&] { director.BossWave(); }},
        {"every block destroyed", [&] { director.DestroyAllBlocks(); }},
    };
    for (const auto& [what, change] : changes) {
        // A copy of the whole list, so the comparison also notices a change that leaves the length
        // as it was.
        const std::vector<Ref<GameObject>> listedBefore = director.blocks;
        const std::uint64_t countBefore = director.blocksChanges;
        change();
        EXPECT_NE(director.blocks, listedBefore) << what;
        EXPECT_GT(director.blocksChanges, countBefore) << what;
    }
}

TEST_F(WaveDirectorTest, BoostTimersCountDownInGameTimeWithoutLowerBound) {
    field.Frames(1);
    field.Director().boostTime = 0.5f;
    field.Director().tapBoostTime = 0.0f;
    field.Seconds(1.0f);
    // One second from 0.5 gives -0.5, so the timer runs on past zero. The tolerance covers the
    // rounding of many small frame steps.
    EXPECT_NEAR(field.Director().boostTime, -0.5f, 1e-3f);
    EXPECT_NEAR(field.Director().tapBoostTime, -1.0f, 1e-3f);
    // With game time stopped, another second of frames must leave the timer at -0.5.
    field.scene.time.timeScale = 0.0f;
    field.Seconds(1.0f);
    EXPECT_NEAR(field.Director().boostTime, -0.5f, 1e-3f);
}

TEST(FirstLaunch, TutorialHoldsWavesForEightSecondsOnlyOnce) {
    PlayfieldScene field(/*firstLaunch=*/true);
    field.Frames(1);
    // The key is stored in the very first frame, not at the end of the tutorial, so leaving early
    // still counts as having launched.
    EXPECT_TRUE(field.scene.preferences.HasKey(saved_keys::kFirstLaunch));
    EXPECT_TRUE(field.Director().tutorialMsg->ActiveSelf());
    field.Seconds(7.9f);
    EXPECT_EQ(field.Director().waveNum, 0);
    // The two waits bracket the eight seconds: after about 7.9 there is no wave yet, and after
    // about 8.1 the message is gone and wave 1 has started.
    field.Seconds(0.2f);
    EXPECT_FALSE(field.Director().tutorialMsg->ActiveSelf());
    EXPECT_EQ(field.Director().waveNum, 1);
}

TEST(FirstLaunch, LaterLaunchStartsWithoutTutorial) {
    PlayfieldScene field(/*firstLaunch=*/false);
    field.Frames(1);
    EXPECT_FALSE(field.Director().tutorialMsg->ActiveSelf());
    EXPECT_FALSE(field.Director().firstLaunch);
    EXPECT_EQ(field.Director().waveNum, 1);
}

TEST_F(WaveDirectorTest, PausingRecallsTheBallsAtMostOnceASecondAndResumingNever) {
    field.Frames(1);
    // A recall turns a flying ball's collider into a trigger, so the collider is returned as the
    // sign of whether the ball was recalled.
    const auto flyingBall = [&] {
        GameObject& ball = field.scene.Instantiate(BallTemplate(), {}, Vec2{0.0f, 0.0f});
        return ball.GetComponent<CircleCollider>();
    };
    field.Cannon().ballReturnTimer = 5.0f; // the last recall was long ago
    CircleCollider* first = flyingBall();
    field.Director().Pause(true);
    EXPECT_TRUE(field.Director().isPaused);
    EXPECT_TRUE(first->IsTrigger()) << "recalled";

    // This ball appears after the first recall, so only a second recall could turn it into a
    // trigger. No frame runs between the two calls, so no time has passed since the first.
    CircleCollider* second = flyingBall();
    field.Director().Pause(true);
    EXPECT_FALSE(second->IsTrigger()) << "a second recall within a second does nothing";
    field.Director().Pause(false);
    EXPECT_FALSE(field.Director().isPaused);
    EXPECT_FALSE(second->IsTrigger());
}

TEST_F(WaveDirectorTest, BackgroundFadesOutChangesPictureAndFadesBackIn) {
    field.Frames(1);
    auto* picture = field.Director().bg->GetComponent<SpriteRenderer>();
    const std::string before = picture->sprite;
    field.Director().ChangeBg();
    field.Seconds(0.5f);
    // Halfway through the fade the old picture must still be there: the swap waits until it has
    // faded out, so the player does not see it jump.
    EXPECT_LT(picture->color.a, 0.6f);
    EXPECT_EQ(picture->sprite, before);
    field.Seconds(1.0f);
    EXPECT_NE(picture->sprite, before);
    field.Seconds(1.0f);
    EXPECT_GE(picture->color.a, 1.0f);
    // The pick is stored by its place in the list, for the next start.
    const std::vector<std::string>& pictures = field.Director().bgs;
    const auto place =
        std::find(pictures.begin(), pictures.end(), picture->sprite) - pictures.begin();
    // The default of -1 is no place in the list, so a pick that was not stored fails here.
    EXPECT_EQ(field.scene.preferences.GetInt(saved_keys::kBackground, -1), place);
}

TEST_F(WaveDirectorTest, AStoredBackgroundIsShownAtStartAndTheGameDrawsTheSameNumbers) {
    PlayfieldScene picked;
    // Stored before the first frame, because the director picks its background at start.
    picked.scene.preferences.SetInt(saved_keys::kBackground, 3);
    picked.Frames(1);
    EXPECT_EQ(picked.Director().bg->GetComponent<SpriteRenderer>()->sprite,
              picked.Director().bgs[3]);
    // The same wave as without a stored pick: the random draw at start is still made.
    const std::size_t members = picked.Director().prevWaveCenter->ChildCount();
    PlayfieldScene drawn;
    drawn.Frames(1);
    EXPECT_EQ(drawn.Director().prevWaveCenter->ChildCount(), members);
    // Equal next draws show that both random sequences stand at the same point. Had the stored
    // pick skipped the draw at start, one would lag behind and the waves would differ.
    EXPECT_EQ(drawn.scene.random.Range(0, 1 << 30), picked.scene.random.Range(0, 1 << 30));
}

TEST_F(WaveDirectorTest, AStoredBackgroundOutOfRangeIsHeldAtTheLastOne) {
    // A stored number past the end must not be used as an index as it stands; the last picture is
    // expected in its place.
    field.scene.preferences.SetInt(saved_keys::kBackground, 99);
    field.Frames(1);
    EXPECT_EQ(field.Director().bg->GetComponent<SpriteRenderer>()->sprite,
              field.Director().bgs.back());
}

} // namespace
} // namespace hailstone
