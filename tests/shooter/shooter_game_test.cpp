// The cannon and its balls inside the whole game: waves, blocks, lasers and walls all at once.
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"
#include "scene/game_scene.hpp"
#include "scene/layout.hpp"
#include "shooter/player.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

// Every ball in play stays inside the walls and above the bottom of the field, and the count of
// balls in play matches the active balls of the pool, frame after frame; hits on the blocks of
// the waves sound.
TEST(ShooterInTheGame, BallsStayInTheFieldAndTheCountMatchesThePool) {
    Scene scene;
    scene.random.Seed(99);
    BuildGameScene(scene);
    // Aim high to the left, so balls bounce off walls and blocks at every angle.
    scene.input.PressPointer(scene.camera.WorldToScreen({-2.0f, 3.0f}));

    int mostInPlay = 0;
    int hitSounds = 0;
    for (int frame = 0; frame < 60 * 45; ++frame) {
        scene.Frame(1.0f / 60.0f);
        for (const PlayRequest& sound : scene.audio.TakePlayRequests()) {
            hitSounds += sound.clip == "ballHit" ? 1 : 0;
        }
        const Player* player = Player::_instance.Get();
        if (player == nullptr) {
            continue; // the game is still asleep behind the loading screen
        }
        int active = 0;
        for (const auto& ball : player->ballPool) {
            ASSERT_TRUE(ball) << "pooled balls are never removed";
            if (!ball->ActiveSelf()) {
                continue;
            }
            ++active;
            const Vec2 at = ball->Position();
            const Vec2 velocity = ball->GetComponent<RigidBody>()->Velocity();
            ASSERT_TRUE(std::fabs(at.x) < layout::kFieldRight && at.y > layout::kFieldBottom &&
                        at.y < layout::kFieldTop)
                << "frame " << frame << ": ball at (" << at.x << ", " << at.y << ") moving ("
                << velocity.x << ", " << velocity.y << ")";
        }
        ASSERT_EQ(player->ballsInGame, active) << "frame " << frame;
        mostInPlay = std::max(mostInPlay, active);
    }
    EXPECT_GT(mostInPlay, 3);
    EXPECT_GT(hitSounds, 0) << "blocks riding on their wave group's body still sound when hit";
}

} // namespace
} // namespace hailstone
