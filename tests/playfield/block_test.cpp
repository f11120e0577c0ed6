/*
 * Places single blocks on a real playfield scene, strikes each with a ball, laser, tap, bottom
 * contact or direct destruction, and checks what changes in money, hit points, quest counts,
 * records and visuals. PlaceBlock builds and lists a block, then runs one frame so that it is
 * initialised before a test touches it. The hits are direct calls, not collisions, so their
 * results are read straight afterwards. Further frames are run where a test waits for removal, for
 * a passing effect or for the scale pulse. The wallet, director and level bar belong to the shared
 * field, so rows of a table measure differences from a value taken just before the hit.
 */
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/ui/rect_transform.hpp"
#include "playfield/block.hpp"
#include "playfield/playfield_fixture.hpp"
#include "shooter/ball.hpp"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace hailstone {
namespace {

using testing_support::PlayfieldScene;

// Blocks placed by hand on a field whose tutorial holds the waves back.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override { field.PassQuestSetUp(); }

    // The hit points are set before the frame because initialisation reads them for the font size,
    // while ParticleNum is set after it because that same frame would overwrite the choice. The
    // default of 0 is a valid effect index. The scene owns the block, so the returned reference
    // must not be used once a destroyed block has been removed.
    Block& PlaceBlock(int64_t hp, int32_t particleNum = 0) {
        GameObject& object =
            field.scene.Instantiate(field.Director().blocksToSpawn[0], {}, Vec2{0.5f, 1.0f});
        object.SetLocalScale({0.55f, 0.55f});
        auto& block = *object.GetComponent<Block>();
        block.hp = Decimal(hp);
        field.Director().blocks.push_back(object.SelfRef());
        field.Frames(1); // the block initialises itself, and its face picks an explosion
        block.ParticleNum = particleNum;
        return block;
    }

    Ball& MakeBall(int32_t damage) {
        GameObject& object = field.scene.CreateObject("Ball");
        object.tag = "Ball";
        auto& ball = object.AddComponent<Ball>();
        ball.SetEnabled(false); // carries its damage only
        ball.damage = Decimal(damage);
        return ball;
    }

    // Compares object identity, so other blocks made from the same prefab do not count as a match.
    bool Listed(const Block& block) {
        for (const Ref<GameObject>& entry : field.Director().blocks) {
            if (entry.Is(block.Object())) {
                return true;
            }
        }
        return false;
    }

    Decimal Money() { return field.Wallet().money; }

    // GoogleTest builds a new fixture for each test, so quest counts and records start afresh and
    // can be compared with absolute numbers such as 1.
    PlayfieldScene field{/*firstLaunch=*/true};
};

// One row for both the ball and the tap table. `boosted` means the income boost in the first and
// the tap boost in the second. `credited` is the money gained, and `hpAfter` may be negative,
// since damage beyond the remaining hit points is not cut off at zero.
struct HitCase {
    int64_t hp;
    int32_t damage;
    bool boosted;
    int32_t credited;
    int64_t hpAfter;
};

TEST_F(BlockTest, BallHitCreditsTwiceTheDamageDealtAndMoreUnderTheIncomeBoost) {
    // Unboosted, a ball of 10 on 4 hit points deals only 4 and credits 8. Boosted, it removes 20
    // instead of 10, and the credit is 30 higher in both pairs: 20 becomes 50, and 8 becomes 38.
    const HitCase cases[] = {
        {25, 10, false, 20, 15},
        {4, 10, false, 8, -6},
        {25, 10, true, 50, 5},
        {4, 10, true, 38, -16},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hp " << c.hp << ", boost " << c.boosted);
        // 100 seconds outlast the frame that PlaceBlock runs, so the boost is still active at the
        // hit.
        field.Director().boostTime = c.boosted ? 100.0f : -1.0f;
        Block& block = PlaceBlock(c.hp);
        // Taken before the hit, since only the Ref can still be asked about the object after it
        // has been removed.
        const Ref<GameObject> object = block.Object().SelfRef();
        const Decimal before = Money();
        const int32_t destroyedBefore = field.Bar().destroyedBlocks;
        const int32_t questBefore = field.QuestProgress(Type::destroyBlock);
        const int64_t recordedBefore = field.Record().blocksByBall;

        block.HitByBallOf(MakeBall(c.damage));

        EXPECT_EQ(Money() - before, Decimal(c.credited));
        EXPECT_EQ(block.hp, Decimal(c.hpAfter));
        EXPECT_EQ(block.hpText->text, GetSuffix(block.hp));
        const bool destroyed = c.hpAfter <= 0;
        EXPECT_EQ(Listed(block), !destroyed);
        EXPECT_EQ(field.Bar().destroyedBlocks - destroyedBefore, destroyed ? 1 : 0);
        EXPECT_EQ(field.QuestProgress(Type::destroyBlock) - questBefore, destroyed ? 1 : 0);
        EXPECT_EQ(field.Record().blocksByBall - recordedBefore, destroyed ? 1 : 0);
        // A destroyed block leaves the list at once but its object lives until this frame, which
        // is why its fields are read above.
        field.Frames(1);
        EXPECT_EQ(static_cast<bool>(object), !destroyed);
    }
}

TEST_F(BlockTest, LaserHitUsesTheWholeBallDamageAndCountsLaserKills) {
    field.Wallet().ballDamage = Decimal::Parse("7.9"); // cut to 7
    Block& block = PlaceBlock(5);
    const Decimal before = Money();
    // Only the 5 hit points left are paid for, twice over, though 7 are removed.
    block.HitByLaser();
    EXPECT_EQ(Money() - before, Decimal(10));
    EXPECT_EQ(block.hp, Decimal(-2));
    EXPECT_EQ(field.QuestProgress(Type::laserDestroy), 1);
    EXPECT_EQ(field.QuestProgress(Type::destroyBlock), 1);
    EXPECT_EQ(field.Record().blocksByLaser, 1);

    Block& tough = PlaceBlock(50);
    tough.HitByLaser();
    EXPECT_EQ(tough.hp, Decimal(43));
    EXPECT_EQ(field.QuestProgress(Type::laserDestroy), 1) << "no kill, no laser quest";
}

TEST_F(BlockTest, TapRemovesTapDamageAndPaysUpToFiveTimesIt) {
    // The full credit is five times the tap damage, 15 for 3, but a block with 2 hit points pays
    // just 2. The tap boost removes 15 hit points instead of 3 and leaves the credit at 15.
    const HitCase cases[] = {
        {100, 3, false, 15, 97},
        {100, 3, true, 15, 85},
        {2, 3, false, 2, -1},
    };
    int32_t questExpected = 0;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hp " << c.hp << ", tap boost " << c.boosted);
        field.Wallet().tapDamage = Decimal(c.damage);
        field.Director().tapBoostTime = c.boosted ? 30.0f : -1.0f;
        Block& block = PlaceBlock(c.hp);
        // Cleared for each row, so the check below proves that this very tap set it.
        field.Cannon().isBlockTapped = false;
        const Decimal before = Money();

        block.Tap();

        questExpected += c.damage; // the boost never enters the quest count
        EXPECT_EQ(Money() - before, Decimal(c.credited));
        EXPECT_EQ(block.hp, Decimal(c.hpAfter));
        EXPECT_TRUE(field.Cannon().isBlockTapped);
        EXPECT_EQ(field.QuestProgress(Type::tapDamage), questExpected);
        field.Frames(1);
    }
    // The destroyed block cleared the cannon's flag when it went away.
    EXPECT_FALSE(field.Cannon().isBlockTapped);
    EXPECT_EQ(field.Record().blocksByTap, 1);
}

// A block without hit points (one that started without any, from waves made of stored values
// that once wrapped below zero) pays nothing for any hit: its hit points are never money taken
// away.
TEST_F(BlockTest, AHitOnABlockWithoutHitPointsPaysNothingRegressionOfTheNegativeMoney) {
    field.Wallet().ballDamage = Decimal(7);
    field.Wallet().tapDamage = Decimal(3);
    field.Director().boostTime = -1.0f;
    // The lambdas capture nothing and so convert to one plain function pointer type; laser and tap
    // ignore the ball.
    const std::vector<std::pair<const char*, void (*)(Block&, Ball&)>> hits{
        {"ball", [](Block& block, Ball& ball) { block.HitByBallOf(ball); }},
        {"laser", [](Block& block, Ball&) { block.HitByLaser(); }},
        {"tap", [](Block& block, Ball&) { block.Tap(); }},
    };
    for (const auto& [name, hit] : hits) {
        // Zero is the boundary. With the negative value, a credit limited by the remaining hit
        // points would take trillions from the wallet.
        for (const int64_t hp : {int64_t{0}, int64_t{-2'000'000'000'000}}) {
            SCOPED_TRACE(::testing::Message() << name << " on " << hp << " hit points");
            Block& block = PlaceBlock(hp);
            const Decimal before = Money();
            hit(block, MakeBall(10));
            EXPECT_EQ(Money(), before);
            field.Frames(1);
        }
    }
}

TEST_F(BlockTest, TapWhilePausedChangesNothing) {
    field.Wallet().tapDamage = Decimal(3);
    Block& block = PlaceBlock(100);
    // Paused only after PlaceBlock, so the block initialises in a running frame. The same tap
    // unpaused would pay 15.
    field.Director().isPaused = true;
    const Decimal before = Money();
    block.Tap();
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(block.hp, Decimal(100));
    EXPECT_FALSE(field.Cannon().isBlockTapped);
    EXPECT_EQ(field.QuestProgress(Type::tapDamage), 0);
}

TEST_F(BlockTest, BottomContactCostsATenthOfTheRequirementAndShowsThePenalty) {
    Block& block = PlaceBlock(40);
    field.Bar().destroyedBlocks = 30;
    field.Bar().allBlocksToUpgrade = 110;
    const Decimal before = Money();

    block.TouchBottom();

    // A tenth of 110 is 11, and 30 - 11 = 19.
    EXPECT_EQ(field.Bar().destroyedBlocks, 19);
    EXPECT_FALSE(Listed(block));
    EXPECT_EQ(block.hp, Decimal(40)) << "the block is not damaged";
    EXPECT_EQ(Money(), before);
    const auto texts = field.ObjectsNamed("PenaltyText");
    ASSERT_EQ(texts.size(), 1u);
    const GameObject& text = *texts[0];
    EXPECT_TRUE(text.ActiveInHierarchy());
    EXPECT_EQ(text.Parent()->name, "PenaltyLayer");
    const Vec2 at = text.GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_GE(at.x, -250.0f);
    EXPECT_LT(at.x, 250.0f);
    EXPECT_GE(at.y, 140.0f);
    EXPECT_LT(at.y, 167.0f);

    // A destroyed block would be gone after this frame; one that touched the bottom is only
    // unlisted.
    field.Frames(1);
    EXPECT_TRUE(block.Object().SelfRef()) << "the block keeps falling with its group";
    field.Seconds(1.1f);
    EXPECT_TRUE(field.ObjectsNamed("PenaltyText").empty()) << "the text goes away";
}

TEST_F(BlockTest, BottomContactDuringAPendingGameOverOnlyUnlists) {
    Block& block = PlaceBlock(40);
    field.Bar().SetEnabled(false); // keeps the negative count from turning into a game over
    field.Bar().destroyedBlocks = -1;
    block.TouchBottom();
    EXPECT_EQ(field.Bar().destroyedBlocks, -1);
    EXPECT_FALSE(Listed(block));
    EXPECT_TRUE(field.ObjectsNamed("PenaltyText").empty());
}

TEST_F(BlockTest, ExplosionOnlyForAnIndexInsideTheEffectList) {
    const std::size_t effects = field.Director().explosionPrefab.size();
    // The table below hard-codes 6 as the last valid index and 7 as the first invalid one, so a
    // changed list size must stop the test here.
    ASSERT_EQ(effects, 7u);
    const std::pair<int32_t, bool> cases[] = {{0, true},     {6, true},   {7, false},
                                              {1000, false}, {-1, false}, {INT32_MIN, false}};
    for (const auto& [index, shown] : cases) {
        SCOPED_TRACE(::testing::Message() << "ParticleNum " << index);
        Block& block = PlaceBlock(1, index);
        const Vec2 at = block.Object().Position();
        block.DestroyBlock();
        const auto explosions = field.ObjectsNamed("Explosion");
        ASSERT_EQ(explosions.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(explosions[0]->Position(), at);
        }
        // Also clears the field for the next row, whose count of exactly one explosion relies on
        // none being left over.
        field.Seconds(1.05f);
        EXPECT_TRUE(field.ObjectsNamed("Explosion").empty()) << "removed a second later";
    }
}

TEST_F(BlockTest, FontSizeFollowsTheMagnitudeOfTheHitPoints) {
    // Pointers to members compare with the block's own font fields, so the sizes can be retuned
    // without touching the test. The values sit on both sides of the steps from one digit to two
    // and from two to three.
    const std::pair<int64_t, int32_t Block::*> cases[] = {
        {9, &Block::font1}, {10, &Block::font2}, {99, &Block::font2}, {100, &Block::font3}};
    for (const auto& [hp, font] : cases) {
        Block& block = PlaceBlock(hp);
        EXPECT_EQ(block.hpText->fontSize, static_cast<float>(block.*font)) << "hp " << hp;
    }
}

TEST_F(BlockTest, ColouringBlendsTowardsTheFadeTintAsHitPointsFall) {
    Block& block = PlaceBlock(100);
    const Color start = block.startColor;
    const Color fade = block.fadeColor;
    block.HitByBallOf(MakeBall(50));
    const Color shown = block.sr->color;
    // 50 of 100 hit points are left, so the colour is the mean of the two tints.
    EXPECT_NEAR(shown.r, (start.r + fade.r) / 2.0f, 1e-5f);
    EXPECT_NEAR(shown.g, (start.g + fade.g) / 2.0f, 1e-5f);
    EXPECT_EQ(block.hpText->color, shown);
    EXPECT_EQ(block.sp->color, (Color{shown.r, shown.g, shown.b, Block::kSecondaryAlpha}));
}

TEST_F(BlockTest, HitPulseShrinksThenReturnsToTheBaseScale) {
    Block& block = PlaceBlock(100);
    const Vec2 base = block.baseScale;
    block.HitByBallOf(MakeBall(1));
    // The first step runs in the frame of the hit.
    EXPECT_LT(block.Object().LocalScale().x, base.x);
    field.Frames(4); // past the shrinking half: the second half starts enlarged
    EXPECT_GT(block.Object().LocalScale().x, base.x);
    field.Frames(6);
    EXPECT_EQ(block.Object().LocalScale(), base);
    // A new hit restarts from the base scale.
    block.HitByBallOf(MakeBall(1));
    // Two frames in, the scale is still off its base. If the second hit took that scale as its
    // base, the pulse would end at the wrong size.
    field.Frames(2);
    block.HitByBallOf(MakeBall(1));
    field.Frames(12);
    EXPECT_EQ(block.Object().LocalScale(), base);
}

} // namespace
} // namespace hailstone
