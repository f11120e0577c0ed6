// The built-in player of headless runs. It plays through the same input a person gives: it holds
// the pointer to aim at the lowest block, taps a block now and then, presses the price button of
// the cheapest upgrade it can afford, and presses the continue and try-again buttons of the
// level-up and game-over panels.
#pragma once

#include "engine/ref.hpp"
#include "engine/vec2.hpp"

#include <cstdint>
#include <optional>

namespace hailstone {

class GameObject;
class Scene;

class Bot {
public:
    explicit Bot(Scene& scene) : scene_(&scene) {}

    // Feeds this frame's input; call before Scene::Frame.
    void BeforeFrame();

    int64_t UpgradesPressed() const { return upgradesPressed_; }

    // How often the bot looks at the shop and taps a block, in game seconds (unscaled: the panels
    // stop the clock, the bot's own pace goes on).
    static constexpr double kShopInterval = 1.0;
    static constexpr double kTapInterval = 2.5;

private:
    // A click is a press and a release in the next frame; a held aim is let go first.
    void Click(Vec2 screenPoint);
    bool PressPanelButton();
    bool PressCheapestUpgrade();
    bool TapLowestBlock();
    void Aim();
    Ref<GameObject> LowestBlock() const;
    std::optional<Vec2> WidgetCentre(const GameObject& widget) const;

    Scene* scene_; // the runner owns both the scene and the bot
    std::optional<Vec2> pendingPress_;
    bool releaseNext_ = false;
    double clock_ = 0.0;
    double nextShop_ = kShopInterval;
    double nextTap_ = kTapInterval;
    int64_t upgradesPressed_ = 0;
};

} // namespace hailstone
