#include "engine/physics/box2d_timer.hpp"
#include "engine/scene.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

// A world with a falling ball on a floor, so a step runs every phase that Box2D times.
void StepABallOnAFloor(b2World& world) {
    b2BodyDef floorDef;
    b2PolygonShape floor;
    floor.SetAsBox(5.0f, 0.5f);
    world.CreateBody(&floorDef)->CreateFixture(&floor, 0.0f);
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.position.Set(0.0f, 0.6f);
    b2CircleShape ball;
    ball.m_radius = 0.2f;
    world.CreateBody(&ballDef)->CreateFixture(&ball, 1.0f);
    for (int step = 0; step < 30; ++step) {
        world.Step(1.0f / 60.0f, 8, 3);
    }
}

TEST(Box2DStepTimers, TheLibraryCallsTheNoOpTimersSoAStepReadsNoClock) {
    Scene scene; // its physics world checks the timers when made
    EXPECT_TRUE(Box2DStepTimersReplaced());

    b2World world(b2Vec2(0.0f, -9.81f));
    StepABallOnAFloor(world);
    const b2Profile& profile = world.GetProfile();
    for (float phase :
         {profile.step, profile.collide, profile.solve, profile.solveInit, profile.solveVelocity,
          profile.solvePosition, profile.broadphase, profile.solveTOI}) {
        EXPECT_EQ(phase, 0.0f);
    }
    EXPECT_EQ(world.GetContactCount(), 1) << "the step itself did its work";
}

} // namespace
} // namespace hailstone
