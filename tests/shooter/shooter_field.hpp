// A play field with the cannon and nothing that spawns waves: the real walls and bottom zone, the
// cannon's scene part, and the wallet, wave director and sound switch as single instances whose
// own behaviour is switched off, so a test sets the values the cannon and its balls read.
#pragma once

#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "playfield/game_manager.hpp"
#include "scene/layout.hpp"
#include "scene/playfield_scene.hpp"
#include "scene/shooter_scene.hpp"
#include "scene/widget_builders.hpp"
#include "shell/sound_manager.hpp"
#include "shooter/ball.hpp"
#include "shooter/player.hpp"

#include <gtest/gtest.h>

namespace hailstone::testing_support {

// An exact binary fraction, so sums of frame times carry no rounding.
inline constexpr float kExactFrame = 1.0f / 64.0f;
inline constexpr float kFrame = 1.0f / 60.0f;

class ShooterField : public ::testing::Test {
protected:
    ShooterField() {
        scene.random.Seed(20261222);
        scene.camera.size = layout::kCameraSize;
        GameObject& canvas = MakeCanvas(scene);
        GameObject& game = scene.CreateObject("Game");

        BuildPlayfieldScene(scene, game, canvas);
        director = GameManager::_instance.Get();
        director->SetEnabled(false); // no waves: the field stays empty

        GameObject& walletObject = scene.CreateObject("Wallet", game.SelfRef());
        wallet = &walletObject.AddComponent<Statistics>();
        wallet->SetEnabled(false); // the test sets the track values itself
        wallet->fireRate = 2.0f;
        wallet->maxBallNum = 10;
        wallet->ballSpeed = 6.5f;
        wallet->ballDamage = Decimal(1);

        sound = &scene.CreateObject("Sound", game.SelfRef()).AddComponent<SoundManager>();
        player = &BuildShooterScene(scene, game, canvas);
    }

    void Run(int frames, float delta = kFrame) {
        for (int i = 0; i < frames; ++i) {
            scene.Frame(delta);
        }
    }

    // Frames until `done` holds, at most `limit`; returns whether it held.
    template <class Done>
    bool RunUntil(Done done, int limit, float delta = kFrame) {
        for (int i = 0; i < limit; ++i) {
            scene.Frame(delta);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // The pixel on screen that shows this world point.
    Vec2 ScreenPoint(Vec2 world) const { return scene.camera.WorldToScreen(world); }

    std::vector<GameObject*> ActiveBalls() const {
        std::vector<GameObject*> active;
        for (const auto& ball : player->ballPool) {
            if (ball && ball->ActiveSelf()) {
                active.push_back(ball.Get());
            }
        }
        return active;
    }

    Scene scene;
    GameManager* director = nullptr;
    Statistics* wallet = nullptr;
    SoundManager* sound = nullptr;
    Player* player = nullptr;
};

} // namespace hailstone::testing_support
