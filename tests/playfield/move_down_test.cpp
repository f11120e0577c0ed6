/*
 * Checks how a wave's group travels down the field and how it ends. The tests take the group from
 * the director after the first frame, then read the speed held by its MoveDown component, which
 * changes from an entry speed to the wallet's block speed. A group goes away when its blocks are
 * cleared, which can pay a bonus, or when it sinks too low. Objects expected to disappear are
 * watched through Ref handles, which test false once the object is gone.
 */
#include "engine/graphics/world_text.hpp"
#include "playfield/laser.hpp"
#include "playfield/move_down.hpp"
#include "playfield/playfield_fixture.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

using testing_support::PlayfieldScene;

class MoveDownTest : public ::testing::Test {
protected:
    // Starts the first wave and returns its group.
    GameObject& FirstWave() {
        // The first wave is built during this frame, so prevWaveCenter is read only after it.
        field.Frames(1);
        return *field.Director().prevWaveCenter;
    }

    // The amount text of the perfect-wave effect on the field, or "" when none is shown.
    std::string BonusText() {
        for (GameObject* effect : field.ObjectsNamed("PerfectWave")) {
            const auto texts = effect->GetComponentsInChildren<WorldText>();
            if (texts.size() >= 2) {
                return texts[1]->text;
            }
        }
        return "";
    }

    // The default argument marks the tutorial as shown, so the first wave can start on the first
    // frame.
    PlayfieldScene field;
};

TEST_F(MoveDownTest, GroupEntersFastThenDescendsAtTheBlockSpeed) {
    GameObject& group = FirstWave();
    auto& motion = *group.GetComponent<MoveDown>();
    field.Frames(1); // the group starts in the frame after it was built
    EXPECT_EQ(motion.speed, MoveDown::kEntrySpeed);
    // The group starts at height 8, and 75 * 0.02 * 2 = 3 units of descent leave it at 5.
    field.Seconds(1.5f);
    // About 75 physics steps of 0.02 s at 2 units per second.
    EXPECT_NEAR(group.Position().y, 5.0f, 0.05f);
    field.Frames(2);
    EXPECT_EQ(motion.speed, field.Wallet().blockSpeed);
    const float y = group.Position().y;
    field.Seconds(2.0f);
    EXPECT_NEAR(y - group.Position().y, 2.0f * field.Wallet().blockSpeed, 0.02f);
}

TEST_F(MoveDownTest, ABlockSpeedChangeReachesGroupsInFlightButNotDuringTheirEntry) {
    GameObject& group = FirstWave();
    auto& motion = *group.GetComponent<MoveDown>();
    field.Wallet().blockSpeed = 0.5f;
    field.Frames(1);
    EXPECT_EQ(motion.speed, MoveDown::kEntrySpeed);
    // Runs past the entry, so the next change of block speed has to show after a single frame.
    field.Seconds(1.6f);
    field.Wallet().blockSpeed = 0.3f;
    field.Frames(1);
    EXPECT_EQ(motion.speed, 0.3f);
}

TEST_F(MoveDownTest, PausedGroupStaysButItsEntryTimeRunsOut) {
    // Set before the wave exists, so the group never takes a step and its height can be compared
    // exactly.
    field.Director().isPaused = true;
    GameObject& group = FirstWave();
    field.Seconds(2.0f);
    EXPECT_EQ(group.Position().y, 8.0f);
    field.Director().isPaused = false;
    field.Frames(1);
    EXPECT_EQ(group.GetComponent<MoveDown>()->speed, field.Wallet().blockSpeed);
}

TEST_F(MoveDownTest, LasersAreCountedOnceAtStart) {
    GameObject& group = FirstWave();
    field.Frames(1);
    EXPECT_EQ(group.GetComponent<MoveDown>()->laserNum,
              static_cast<int32_t>(group.GetComponentsInChildren<Laser>().size()));
}

struct BonusCase {
    int32_t ballDamage;
    float fireRate;
    int32_t level;
    const char* shown;
    int32_t credited;
};

TEST_F(MoveDownTest, ClearedWavePaysThePerfectWaveBonusOnceAndGoesAwayWithItsLasers) {
    // The rows fit base = ballDamage * level * F * F, with F the whole part of fireRate: 5 * 10 *
    // 3 * 3 = 450. The text shows the larger of 75 and the base; the payment is the larger of 75
    // and twice the base.
    const BonusCase cases[] = {
        {7, 3.0f, 0, "+ 75", 75},    // level 0: base 0
        {1, 2.0f, 5, "+ 75", 75},    // base 20
        {2, 5.0f, 1, "+ 75", 100},   // base 50: the text shows 75, twice 50 is paid
        {5, 3.5f, 10, "+ 450", 900}, // F = 3: base 450
    };
    field.Frames(1);
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base case " << c.shown << " / " << c.credited);
        GameObject& group = *field.Director().prevWaveCenter;
        // Taken while the group is alive: the plain reference must not be used once the wave is
        // cleared.
        const Ref<GameObject> groupRef = group.SelfRef();
        std::vector<Ref<GameObject>> lasers;
        for (Laser* laser : group.GetComponentsInChildren<Laser>()) {
            lasers.push_back(laser->Object().SelfRef());
        }
        field.Wallet().ballDamage = Decimal(c.ballDamage);
        field.Wallet().fireRate = c.fireRate;
        field.Bar().level = c.level;
        // Progress and money carry over from case to case, so both are measured against a fresh
        // starting value.
        const int32_t quests = field.QuestProgress(Type::perfectWave);
        const Decimal before = field.Wallet().money;

        field.Director().DestroyAllBlocks();
        field.Frames(1); // the members go at the end of this frame; a new wave starts
        EXPECT_EQ(field.Wallet().money, before);
        field.Frames(1); // only lasers are left: the bonus
        EXPECT_EQ(field.Wallet().money - before, Decimal(c.credited));
        EXPECT_EQ(BonusText(), c.shown);
        EXPECT_EQ(field.QuestProgress(Type::perfectWave), quests + 1);
        EXPECT_FALSE(groupRef);
        for (const Ref<GameObject>& laser : lasers) {
            EXPECT_FALSE(laser) << "lasers go with their group";
        }
        // Without this wait BonusText could find the previous case's effect in the next pass.
        field.Seconds(2.0f); // the effect goes away
        EXPECT_EQ(BonusText(), "");
    }
}

TEST_F(MoveDownTest, AWaveThatLetABlockThroughPaysNothingAndGoesBelowMinusTen) {
    GameObject& group = FirstWave();
    const Ref<GameObject> groupRef = group.SelfRef();
    auto& listed = field.Director().blocks;
    Block& escaped = *listed.back()->GetComponent<Block>();
    // This block counts as let through and survives the clearing below, which keeps the group from
    // being empty.
    escaped.TouchBottom();
    field.Director().DestroyAllBlocks();
    field.Director().firstLaunch = true; // no new waves from here
    const Decimal before = field.Wallet().money;
    field.Frames(3);
    EXPECT_TRUE(groupRef) << "one block is still in the group";
    EXPECT_EQ(field.Wallet().money, before);

    group.SetPosition({0.0f, -10.0f});
    field.Frames(1);
    EXPECT_TRUE(groupRef) << "exactly -10 is not below -10";
    group.SetPosition({0.0f, -10.01f});
    field.Frames(1);
    EXPECT_FALSE(groupRef);
    EXPECT_EQ(field.Wallet().money, before);
    // QuestProgress gives -1 when the entry is missing, so 0 also shows that the quest was found.
    EXPECT_EQ(field.QuestProgress(Type::perfectWave), 0);
}

} // namespace
} // namespace hailstone
