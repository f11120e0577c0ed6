// The built-in player of headless runs. It plays through the same input a person gives: it holds
// the pointer to aim at the lowest block, taps a block now and then, presses the price button of
// the cheapest upgrade it can afford, presses the continue and try-again buttons of the level-up
// and game-over panels, and now and then opens the boosters screen to watch a video: for money
// when the offer is worth more than a tenth of its money, for a boost when none runs.
#pragma once

#include "app/lowest_block_finder.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hailstone {

class GameObject;
class Scene;

class Bot {
public:
    explicit Bot(Scene& scene) : scene_(&scene) {}

    // Feeds this frame's input; call before Scene::Frame.
    void BeforeFrame();

    int64_t UpgradesPressed() const { return upgradesPressed_; }
    int64_t VideosAsked() const { return videosAsked_; }

    // How often the bot looks at the shop and taps a block, in game seconds (unscaled: the panels
    // stop the clock, the bot's own pace goes on).
    static constexpr double kShopInterval = 1.0;
    static constexpr double kTapInterval = 2.5;
    static constexpr double kBoostersInterval = 60.0;

private:
    // One step of a visit to the boosters screen, looked at again when its turn comes: the screen
    // may have been opened or closed meanwhile.
    struct Step {
        enum class Kind { Open, Watch, Close } kind;
        std::string button; // the watch button
    };

    void PlanBoostersVisit();
    bool TakeBoostersStep();
    struct NamedWidgets;
    bool ClickWidget(std::string_view name);
    bool ClickWidget(NamedWidgets& named);
    // A click is a press and a release in the next frame; a held aim is let go first.
    void Click(Vec2 screenPoint);
    bool PressPanelButton();
    bool PressCheapestUpgrade();
    bool TapLowestBlock();
    void Aim();
    // The lowest listed block below the top of the view; of several as low, the first listed.
    std::optional<LowestBlockFinder::Target> LowestBlock();
    std::optional<Vec2> WidgetCentre(const GameObject& widget) const;
    // Scene::FindObject for the widgets the bot presses, asked every frame: the objects of each
    // name, active or not, are kept and only the objects made since are looked at, so the bot
    // does not walk the scene each frame. Objects get their names when they are made.
    // The pointer is valid within the frame only.
    GameObject* FindWidget(std::string_view name);
    GameObject* FindWidget(NamedWidgets& named);
    NamedWidgets& Named(std::string_view name);

    // What is read at every frame comes first, on as few cache lines as it fits: the frames in
    // between (the physics above all) leave little of the bot in the cache.
    Scene* scene_; // the runner owns both the scene and the bot
    std::optional<Vec2> pendingPress_;
    bool releaseNext_ = false;
    double clock_ = 0.0;
    double nextBoosters_ = kBoostersInterval;
    double nextShop_ = kShopInterval;
    double nextTap_ = kTapInterval;
    // The scene's counts of objects made and of widgets switched on or off when no panel button
    // was found; zeros: not known.
    std::pair<std::uint64_t, std::uint64_t> noPanelSince_;
    std::deque<Step> steps_;
    LowestBlockFinder lowestBlock_;

    struct NamedWidgets {
        std::string_view name;      // the key it is kept under
        std::uint64_t listedAt = 0; // the scene's count of objects made then
        std::vector<Ref<GameObject>> objects;
        // Every object of the name is a button: the scene counts each switching on or off, and
        // each move, of them and of what holds them.
        bool allButtons = false;
    };
    // A map's entries stay where they are, so the buttons looked for every frame keep theirs.
    std::map<std::string, NamedWidgets, std::less<>> widgetsByName_;
    std::vector<NamedWidgets*> panelButtons_;
    int64_t upgradesPressed_ = 0;
    int64_t videosAsked_ = 0;
};

} // namespace hailstone
