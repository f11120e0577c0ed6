#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "playfield/laser.hpp"
#include "playfield/playfield_fixture.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

using testing_support::PlayfieldScene;

class LaserTest : public ::testing::Test {
protected:
    void SetUp() override { field.Frames(1); }

    Laser& PlaceLaser(Vec2 at, bool vertical) {
        GameObject& object = field.scene.Instantiate(field.Director().laser, {}, at);
        object.SetLocalScale({0.5f, 0.5f});
        auto& laser = *object.GetComponent<Laser>();
        if (vertical) {
            laser.OnCreateSetting(true);
        }
        field.Frames(1);
        return laser;
    }

    // A ball touching the laser, as the physics reports it.
    void Touch(Laser& laser) {
        if (!ball) {
            GameObject& object = field.scene.CreateObject("TestBall");
            object.tag = "Ball";
            ball = object.SelfRef();
        }
        laser.OnTriggerBegin(Contact{ball, {}, {}});
    }

    PlayfieldScene field{/*firstLaunch=*/true};
    Ref<GameObject> ball;
};

TEST_F(LaserTest, VerticalSettingTurnsTheFaceAndTheEffect) {
    Laser& horizontal = PlaceLaser({0.0f, 0.0f}, false);
    EXPECT_FALSE(horizontal.isVertical);
    EXPECT_EQ(horizontal.sp1->sprite, horizontal.BoomImage[0]);
    EXPECT_EQ(horizontal.Fxrot->Rotation(), 0.0f);

    Laser& vertical = PlaceLaser({1.0f, 0.0f}, true);
    EXPECT_TRUE(vertical.isVertical);
    EXPECT_EQ(vertical.sp1->sprite, vertical.BoomImage[1]);
    EXPECT_EQ(vertical.Fxrot->Rotation(), 90.0f);
}

TEST_F(LaserTest, BeamFollowsTheLaserAlongItsRowOrColumn) {
    struct Case {
        bool vertical;
        float L;
        Vec2 from;
        Vec2 to;
        Vec2 colliderScale;
    };
    const Vec2 p{1.0f, 2.0f};
    const float L = 1.5f;
    // The last shrink step can leave the length below zero for a frame: the line shows it, the
    // beam collider stays closed.
    const float under = -0.5f;
    const Case cases[] = {
        {false, L, {p.x - L, p.y}, {p.x + L, p.y}, {40.0f * L, 1.0f}},
        {true, L, {p.x, p.y - L}, {p.x, p.y + L}, {1.0f, 40.0f * L}},
        {false, under, {p.x - under, p.y}, {p.x + under, p.y}, {0.0f, 1.0f}},
        {true, under, {p.x, p.y - under}, {p.x, p.y + under}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.vertical ? "vertical" : "horizontal") << ", length " << c.L);
        Laser& laser = PlaceLaser(p, c.vertical);
        laser.lineLength = c.L;
        field.Frames(1);
        EXPECT_EQ(laser.lineRenderer->GetPosition(0), c.from);
        EXPECT_EQ(laser.lineRenderer->GetPosition(1), c.to);
        EXPECT_EQ(laser.collider->LocalScale(), c.colliderScale);
        // The beam stays centred on the laser when it moves.
        laser.Object().SetPosition({p.x, p.y - 1.0f});
        field.Frames(1);
        EXPECT_EQ(laser.lineRenderer->GetPosition(0), (c.from - Vec2{0.0f, 1.0f}));
        laser.Object().SetPosition(p);
        laser.lineLength = 0.0f;
    }
}

TEST_F(LaserTest, SweepGrowsPastSevenShrinksToZeroAndIgnoresContactsMeanwhile) {
    Laser& laser = PlaceLaser({0.0f, 0.0f}, false);
    Touch(laser);
    Touch(laser); // a second ball in the same frame starts nothing more
    EXPECT_TRUE(laser.inUsage);
    EXPECT_TRUE(laser.particle->IsPlaying());
    float peak = laser.lineLength;
    int frames = 0;
    while (laser.inUsage && frames < 100) {
        field.Frames(1);
        ++frames;
        peak = std::max(peak, laser.lineLength);
        if (frames == 3) {
            Touch(laser); // ignored during the sweep
        }
    }
    EXPECT_GT(peak, Laser::kPeakLength);
    EXPECT_LE(peak, Laser::kPeakLength + Laser::kBeamSpeed / 60.0f + 1e-4f);
    // Six frames out and six back at 60 frames per second, give or take the first step.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 13);
    EXPECT_FALSE(laser.inUsage);
    EXPECT_EQ(laser.lineLength, 0.0f);

    Touch(laser); // the next contact after the sweep fires again
    EXPECT_TRUE(laser.inUsage);
}

TEST_F(LaserTest, OnlyBallsFireTheLaser) {
    Laser& laser = PlaceLaser({0.0f, 0.0f}, false);
    GameObject& other = field.scene.CreateObject("NotABall");
    other.tag = "Block";
    laser.OnTriggerBegin(Contact{other.SelfRef(), {}, {}});
    EXPECT_FALSE(laser.inUsage);
}

} // namespace
} // namespace hailstone
