// Hits and the bottom zone as the physics reports them: balls, beams and blocks on real bodies.
#include "engine/physics/rigid_body.hpp"
#include "playfield/laser.hpp"
#include "playfield/move_down.hpp"
#include "playfield/playfield_fixture.hpp"
#include "scene/shooter_scene.hpp"
#include "shooter/ball.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

using testing_support::PlayfieldScene;

// Fixture for tests that let the scene's physics find the contacts. Each test places its own group
// and blocks, then runs frames until balls, beams or the bottom zone have met them; the tutorial
// of a first launch keeps the director from adding waves meanwhile.
class ContactTest : public ::testing::Test {
protected:
    void SetUp() override { field.PassQuestSetUp(); }

    // A wave group of our own, held still unless it gets MoveDown.
    GameObject& MakeGroup(Vec2 at) {
        GameObject& group = field.scene.CreateObject("TestGroup");
        group.SetPosition(at);
        // A kinematic body is not pushed by what strikes it, so the group stays where the test put
        // it when a ball hits a member.
        group.AddComponent<RigidBody>().type = BodyType::Kinematic;
        return group;
    }

    Block& AddBlock(GameObject& group, Vec2 local, int64_t hp) {
        GameObject& object =
            field.scene.Instantiate(field.Director().blocksToSpawn[0], group.SelfRef());
        object.SetLocalPosition(local);
        object.SetLocalScale({0.55f, 0.55f});
        auto& block = *object.GetComponent<Block>();
        block.hp = Decimal(hp);
        // Listing the block makes it one of the director's wave blocks. The bottom zone test
        // relies on this, since it checks that the entry goes away.
        field.Director().blocks.push_back(object.SelfRef());
        return block;
    }

    GameObject& Shoot(Vec2 from, Vec2 velocity, int32_t damage) {
        GameObject& ball = field.scene.Instantiate(BallTemplate(), {}, from);
        ball.GetComponent<Ball>()->damage = Decimal(damage);
        ball.GetComponent<RigidBody>()->SetVelocity(velocity);
        return ball;
    }

    PlayfieldScene field{/*firstLaunch=*/true};
};

TEST_F(ContactTest, BallBouncingOffABlockCreditsAndDamagesItOnce) {
    GameObject& group = MakeGroup({0.0f, 2.0f});
    Block& block = AddBlock(group, {0.0f, 0.0f}, 25);
    field.Frames(1);
    const Decimal before = field.Wallet().money;
    GameObject& ball = Shoot({0.0f, 0.0f}, {0.0f, 8.0f}, 10);
    // The centres are 2 units apart and the ball flies at 8 units a second, so it arrives in under
    // 0.25 seconds and has time left to turn back.
    field.Seconds(0.3f);
    EXPECT_EQ(block.hp, Decimal(15));
    // One hit of 10 pays 20. A contact handled twice would pay again and leave the block at 5
    // instead of 15.
    EXPECT_EQ(field.Wallet().money - before, Decimal(20));
    EXPECT_LT(ball.GetComponent<RigidBody>()->Velocity().y, 0.0f) << "the ball bounced back";
}

TEST_F(ContactTest, BlockReachingTheBottomZoneCostsProgressOnceAndKeepsFalling) {
    field.Bar().destroyedBlocks = 30;
    const int32_t requirement = field.Bar().allBlocksToUpgrade;
    GameObject& group = MakeGroup({0.0f, -2.5f});
    group.AddComponent<MoveDown>();
    Block& block = AddBlock(group, {0.0f, 0.0f}, 40);
    field.Seconds(1.0f);
    // The penalty is a tenth of the requirement, cut to a whole number: a requirement of 35, for
    // instance, would cost 3.
    EXPECT_EQ(field.Bar().destroyedBlocks,
              30 - static_cast<int32_t>(static_cast<float>(requirement) * 0.1f));
    EXPECT_EQ(block.hp, Decimal(40));
    EXPECT_TRUE(block.Object().SelfRef());
    EXPECT_EQ(field.ObjectsNamed("PenaltyText").size(), 1u);
    // The object survives while its list entry goes, so the list is searched for the block itself
    // rather than checked for being empty.
    bool listed = false;
    for (const Ref<GameObject>& entry : field.Director().blocks) {
        listed = listed || entry.Is(block.Object());
    }
    EXPECT_FALSE(listed);
}

TEST_F(ContactTest, LaserBeamHitsEveryBlockOfItsRowOrColumnOncePerSweep) {
    struct Case {
        bool vertical;
        Vec2 ballFrom; // relative to the laser
        Vec2 ballVelocity;
    };
    const Case cases[] = {
        {false, {0.0f, -2.0f}, {0.0f, 6.0f}},
        {true, {-1.0f, 0.0f}, {6.0f, 0.0f}},
    };
    // The beam deals the wallet's ball damage, not that of the ball which fires it: the ball below
    // carries 1, yet the blocks go from 10 to 7.
    field.Wallet().ballDamage = Decimal(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        GameObject& group = MakeGroup({0.0f, 1.0f});
        GameObject& laserObject = field.scene.Instantiate(field.Director().laser, group.SelfRef());
        laserObject.SetLocalScale({0.5f, 0.5f});
        auto& laser = *laserObject.GetComponent<Laser>();
        if (c.vertical) {
            laser.OnCreateSetting(true);
        }
        // Cells along the beam, and one diagonal neighbour out of it.
        std::vector<Block*> inBeam;
        // The offsets are one and three cells of 0.67 to either side of the laser. The gap at the
        // centre leaves the ball a free way to it.
        for (float along : {-2.01f, -0.67f, 0.67f, 2.01f}) {
            const Vec2 at = c.vertical ? Vec2{0.0f, along} : Vec2{along, 0.0f};
            inBeam.push_back(&AddBlock(group, at, 10));
        }
        Block& aside = AddBlock(group, {0.67f, 0.67f}, 10);
        field.Frames(1);

        // The ball comes in across the beam, so it meets the laser and not the blocks. Two units
        // at 6 a second take about 20 frames and one unit about 10, both within the 30 allowed.
        GameObject& ball = Shoot(group.Position() + c.ballFrom, c.ballVelocity, 1);
        for (int frame = 0; frame < 30 && !laser.inUsage; ++frame) {
            field.Frames(1);
        }
        ASSERT_TRUE(laser.inUsage) << "the ball fired the laser";
        // The first step runs in the frame of the contact, by that frame's time.
        EXPECT_FLOAT_EQ(laser.lineLength, Laser::kBeamSpeed / 60.0f);
        float peak = laser.lineLength;
        for (int frame = 0; frame < 60 && laser.inUsage; ++frame) {
            field.Frames(1);
            peak = std::max(peak, laser.lineLength);
        }
        EXPECT_NEAR(peak, 8.0f, 1e-4f) << "six steps of 80/60 out at 60 frames a second";
        // The frames after the sweep too: the last shrink step leaves the beam's length below
        // zero for a frame, which must not reach the neighbours again.
        ball.SetActive(false);
        // With the ball inactive it cannot fire the laser again, so any further loss in these
        // frames would come from the sweep that has just ended.
        field.Frames(5);
        for (const Block* block : inBeam) {
            EXPECT_EQ(block->hp, Decimal(7)) << "block at " << block->Object().LocalPosition().x
                                             << ", " << block->Object().LocalPosition().y;
        }
        EXPECT_EQ(aside.hp, Decimal(10)) << "the neighbouring line is out of the beam";
        // Both cases build their group at the same place, so the first must be gone before the
        // second starts; the frame below lets the removal take effect.
        field.scene.Remove(group);
        field.scene.Remove(ball);
        field.Frames(1);
    }
}

TEST_F(ContactTest, PressingABlockTapsItAndLeavingItClearsTheCannonsFlag) {
    field.Wallet().tapDamage = Decimal(3);
    const Vec2 press{700.0f, 1200.0f}; // pixels, above the interface band
    // The group is placed at the world point under the pressed pixel, so the pointer meets the
    // block wherever the camera looks.
    GameObject& group = MakeGroup(field.scene.camera.ScreenToWorld(press));
    Block& block = AddBlock(group, {0.0f, 0.0f}, 100);
    field.Frames(1);
    const Decimal before = field.Wallet().money;

    field.scene.input.PressPointer(press);
    field.Frames(1);
    EXPECT_EQ(block.hp, Decimal(97));
    // A tap of 3 pays 15. The money was read after the setup frame, so the difference holds this
    // tap alone.
    EXPECT_EQ(field.Wallet().money - before, Decimal(15));
    EXPECT_TRUE(field.Cannon().isBlockTapped);

    // The pointer moves 300 pixels aside without being released, so the flag has to clear on
    // leaving the block, not on letting go.
    field.scene.input.MovePointer(press + Vec2{300.0f, 0.0f});
    field.Frames(1);
    EXPECT_FALSE(field.Cannon().isBlockTapped);
    EXPECT_EQ(block.hp, Decimal(97)) << "holding and leaving do nothing more";
}

TEST_F(ContactTest, PressingABlockDestroyedInTheSameFrameChangesNothing) {
    field.Wallet().tapDamage = Decimal(3);
    const Vec2 press{700.0f, 1200.0f};
    GameObject& group = MakeGroup(field.scene.camera.ScreenToWorld(press));
    Block& block = AddBlock(group, {0.0f, 0.0f}, 4);
    field.Frames(1);
    // A ball destroys the block; it stays on the field until the end of the frame.
    GameObject& ball = field.scene.CreateObject("Ball");
    ball.tag = "Ball";
    auto& carrier = ball.AddComponent<Ball>();
    carrier.SetEnabled(false);
    carrier.damage = Decimal(10);
    block.HitByBallOf(carrier);
    // Read after the ball's hit, so its payment and its count are already included and any later
    // change must come from the press. The block now stands at 4 - 10 = -6.
    const Decimal money = field.Wallet().money;
    const int32_t destroyed = field.Bar().destroyedBlocks;
    const int32_t quests = field.QuestProgress(Type::destroyBlock);

    // No frame has run since the hit, so the destroyed block still lies under the pointer.
    field.scene.input.PressPointer(press);
    field.Frames(1);
    EXPECT_EQ(field.Wallet().money, money) << "no credit of the negative hit points";
    EXPECT_EQ(field.Bar().destroyedBlocks, destroyed) << "counted once";
    EXPECT_EQ(field.QuestProgress(Type::destroyBlock), quests);
    EXPECT_EQ(field.QuestProgress(Type::tapDamage), 0);
    EXPECT_FALSE(field.Cannon().isBlockTapped);
}

} // namespace
} // namespace hailstone
