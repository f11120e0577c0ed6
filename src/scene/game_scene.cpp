#include "scene/game_scene.hpp"

#include "engine/graphics/shape_names.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"
#include "foundation/play_record.hpp"
#include "scene/art_names.hpp"
#include "scene/economy_scene.hpp"
#include "scene/guide_scene.hpp"
#include "scene/layout.hpp"
#include "scene/offers_scene.hpp"
#include "scene/playfield_scene.hpp"
#include "scene/shell_scene.hpp"
#include "scene/shooter_scene.hpp"
#include "scene/widget_builders.hpp"
#include "shell/camera_scaler.hpp"
#include "shell/first_session_guide.hpp"
#include "shell/loading_screen.hpp"

#include <string_view>
#include <utility>
#include <vector>

namespace hailstone {

namespace {

// A full-screen cover with the game's name; it takes every press while it is up.
void MakeLoadingScreen(Scene& scene, GameObject& canvas, GameObject& game) {
    GameObject& cover = StretchedWidget(scene, "LoadingScreen", canvas);
    auto& image = cover.AddComponent<UiImage>();
    image.sprite = shapes::kSquare;
    image.color = Color{0.16f, 0.47f, 0.96f, 1.0f};
    image.raycastTarget = true;
    cover.AddComponent<LoadingScreen>().game = game.SelfRef();

    GameObject& title =
        AnchoredWidget(scene, "LoadingTitle", cover, {0.5f, 0.55f}, {0.0f, 0.0f}, {900.0f, 200.0f});
    auto& text = title.AddComponent<UiText>();
    text.text = "HAILSTONE";
    text.fontSize = 130.0f;
    text.color = Color::White();
}

// The first-session hint waits behind the covers built after it (all asleep yet, so found among
// every object rather than the active ones).
void WaitBehindCovers(Scene& scene) {
    FirstSessionGuide* guide = nullptr;
    std::vector<Ref<GameObject>> covers;
    scene.ForEachObject([&](GameObject& object) {
        if (auto* found = object.GetComponent<FirstSessionGuide>()) {
            guide = found;
        }
        for (std::string_view cover : {"ExitDialog", "StatisticsScreen", "OfflineIncomePanel"}) {
            if (object.name == cover) {
                covers.push_back(object.SelfRef());
            }
        }
    });
    if (guide != nullptr) {
        guide->waitsBehind = std::move(covers);
    }
}

} // namespace

void BuildGameScene(Scene& scene) {
    // The catalogue first and awake from the start, so every label finds it when it is made,
    // those shown before the game wakes too.
    scene.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
    scene.camera.size = layout::kCameraSize;
    scene.ui.clickClip = std::string(art::kButtonClip);
    scene.ui.clickVolume = 0.6f;
    // The field keeps its width on every screen shape; the bottom edge stays put, so the cannon and
    // the upgrade panel keep their places and a taller screen shows more of the sky.
    scene.CreateObject("Main Camera").AddComponent<CameraScaler>().adaptPosition = -1;
    scene.CreateObject("PlayRecord").AddComponent<PlayRecord>();
    scene.CreateObject("LifetimeStats").AddComponent<LifetimeStats>();
    scene.CreateObject("NumberStyle").AddComponent<NumberStyle>();

    GameObject& canvas = MakeCanvas(scene);
    // Everything of the game lives under this object; it sleeps until the loading screen wakes it.
    GameObject& game = scene.CreateObject("Game");
    game.SetActive(false);

    BuildPlayfieldScene(scene, game, canvas);
    BuildShooterScene(scene, game, canvas);
    const TabPanels tabs = BuildTabRow(scene, canvas);
    // The guide's card and highlight lie over the tab panels (whose cells the parts below fill)
    // but under the top bar, the panels that freeze play and the dialogs.
    BuildGuideScene(scene, game, canvas);
    BuildEconomyScene(scene, game, canvas, tabs.upgrades, tabs.questsBody);
    BuildShellScene(scene, game, canvas, tabs);
    BuildOffersScene(scene, game, tabs.boostersBody);
    if (Ref<GameObject> topBar = scene.FindObject("TopBar")) {
        BuildBoostBadges(scene, *topBar);
    }
    WaitBehindCovers(scene);
    // Last on the canvas, so it covers every other widget.
    MakeLoadingScreen(scene, canvas, game);
}

} // namespace hailstone
