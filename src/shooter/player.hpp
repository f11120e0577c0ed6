// The cannon at the bottom of the field: it turns towards a held pointer, fires pooled balls on its
// own at the bought fire rate, and recalls every ball in play on request.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"
#include "engine/scene.hpp"

#include <cstdint>
#include <vector>

namespace hailstone {

class Player : public Component {
public:
    // The one cannon of the game; empty until its object is created.
    static Ref<Player> _instance;

    Scene::Template ballPrefab;    // scene setting: carries Ball, a dynamic body and a circle
    Ref<GameObject> fireTransform; // scene setting: balls appear here; recalled ones head for it
    // Balls in play: one more per shot here, one fewer when a ball reaches the bottom zone.
    int32_t ballsInGame = 0;
    float shooterTimer = 0.0f;    // game seconds since the last shot
    Vec2 difference{0.0f, 1.0f};  // aim direction; balls leave along it, unclamped
    Ref<GameObject> trajectories; // scene setting: the guide, shown and hidden as a whole
    float trajectoryTimer = 0.0f; // how long the current press has been held
    std::vector<Ref<GameObject>> trajectoryDots; // scene setting
    // Set by a block pressed under the pointer: a press that began on a block never aims.
    bool isBlockTapped = false;
    float ballReturnTimer = 0.0f;          // keeps recalls at least a second apart
    std::vector<Ref<GameObject>> ballPool; // every ball ever made, in creation order

    // The lowest two tenths of the screen belong to the interface: a press there never aims.
    static constexpr int32_t kInterfaceBandTenths = 2;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // Turns the cannon towards a counting press and shows the guide.
    void Rotate();
    // Fires one ball when the interval has passed and fewer balls than allowed are in play.
    void Shoot();
    // The first inactive ball of the pool, or a fresh clone of the template added to it.
    Ref<GameObject> GetBallFromPool();
    // Sends every active ball back towards the fire point as a falling trigger; at most once a
    // second of game time.
    void BallsReturn();
};

} // namespace hailstone
