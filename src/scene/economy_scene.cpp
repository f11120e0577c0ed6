#include "scene/economy_scene.hpp"

#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "economy/upgrade_tracks.hpp"
#include "engine/color.hpp"
#include "engine/shape_names.hpp"
#include "engine/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/shown.hpp"
#include "offers/ads.hpp"
#include "scene/layout.hpp"
#include "scene/offline_income_panel.hpp"
#include "scene/panel_builders.hpp"
#include "scene/quests_screen.hpp"
#include "scene/widget_builders.hpp"
#include "scene/widget_names.hpp"
#include "shell/sound_manager.hpp"
#include "shell/toast.hpp"

#include <array>
#include <functional>
#include <string>

namespace hailstone {

namespace {

using layout::kCanvasWidth;
using layout::kTopBarHeight;
using layout::kUpgradePanelHeight;

constexpr Color kPanelColor = panel_colors::kPanel;
constexpr Color kCellColor = panel_colors::kCell;
constexpr Color kGold = panel_colors::kGold;
constexpr Color kDimText = panel_colors::kDimText;
constexpr Color kOverlay = panel_colors::kOverlay;

// One cell of the upgrade panel: the track's name, its value with the level label below it, and
// the buy button carrying the price label.
struct UpgradeCell {
    Ref<UiText> value;
    Ref<UiText> price;
};

UpgradeCell MakeUpgradeCell(Scene& scene, GameObject& panel, const UpgradeTrack& track, Vec2 min,
                            Vec2 size, std::function<void()> buy) {
    const std::string name(track.name);
    GameObject& cell = CornerWidget(scene, name + "Cell", panel, min, size);
    Image(cell, kCellColor);
    const float w = size.x;
    const float h = size.y;
    Text(scene, name + "Name", cell, {14.0f, h - 40.0f}, {w - 28.0f, 34.0f},
         std::string(track.title), 30.0f, kDimText, TextAlignment::Left);
    UpgradeCell made;
    made.value = Text(scene, name + "Value", cell, {14.0f, 68.0f}, {w - 28.0f, 40.0f}, "", 36.0f,
                      Color::White(), TextAlignment::Left);
    // The level label lies below the value label's object, where the wallet looks for it; it
    // shares the value's line, on the right.
    Text(scene, name + "Level", made.value->Object(), {0.0f, 0.0f}, {w - 28.0f, 40.0f}, "0 lv",
         28.0f, kDimText, TextAlignment::Right);
    made.price = ButtonWithCaption(scene, widget_names::BuyButton(track), cell, {14.0f, 8.0f},
                                   {w - 28.0f, 54.0f}, "", kGold, std::move(buy));
    return made;
}

void BuildUpgradePanel(Scene& scene, GameObject& canvas, Statistics& wallet) {
    GameObject& panel = CornerWidget(scene, "UpgradePanel", canvas, {0.0f, 0.0f},
                                     {kCanvasWidth, kUpgradePanelHeight});
    Image(panel, kPanelColor, shapes::kSquare);
    wallet.upgradeHolder = panel.SelfRef();

    // A strip for the block-speed slider on top, then two rows of three cells.
    constexpr float kSliderStrip = 56.0f;
    constexpr float kGap = 8.0f;
    const float cellWidth = (kCanvasWidth - 4 * kGap) / 3;
    const float cellHeight = (kUpgradePanelHeight - kSliderStrip - 3 * kGap) / 2;
    auto cellAt = [&](int column, int row) {
        return Vec2{kGap + column * (cellWidth + kGap), kGap + (1 - row) * (cellHeight + kGap)};
    };
    const Vec2 cellSize{cellWidth, cellHeight};
    const Ref<Statistics> w = wallet.RefTo<Statistics>();
    auto call = [w](void (Statistics::*operation)()) {
        return [w, operation] {
            if (Statistics* target = w.Get()) {
                (target->*operation)();
            }
        };
    };

    for (std::size_t i = 0; i < kUpgradeTracks.size(); ++i) {
        const UpgradeTrack& track = kUpgradeTracks[i];
        const int column = static_cast<int>(i % 3);
        const int row = static_cast<int>(i / 3);
        UpgradeCell made = MakeUpgradeCell(scene, panel, track, cellAt(column, row), cellSize,
                                           call(track.upgrade));
        wallet.*track.valueLabel = made.value;
        wallet.*track.priceLabel = made.price;
    }

    const float stripY = kUpgradePanelHeight - kSliderStrip;
    Text(scene, "BlockSpeedLabel", panel, {kGap, stripY}, {300.0f, kSliderStrip}, "Block Speed",
         30.0f, kDimText, TextAlignment::Left);
    GameObject& sliderObject =
        CornerWidget(scene, "BlockSpeedSlider", panel, {320.0f, stripY + 12.0f}, {720.0f, 32.0f});
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.fillColor = kGold;
    // Starts where the wallet's 0.25 units per second lies on the 0.2 .. 0.6 range.
    slider.SetValueWithoutNotify(0.125f);
    const Ref<Slider> s = slider.RefTo<Slider>();
    slider.AddChangeHandler([w, s](float) {
        Statistics* target = w.Get();
        const Slider* changed = s.Get();
        if (target != nullptr && changed != nullptr) {
            target->SetBlockSpeed(*changed);
        }
    });
}

void BuildTopBar(Scene& scene, GameObject& canvas, Statistics& wallet, LevelBar& levelBar) {
    GameObject& bar =
        CornerWidget(scene, "TopBar", canvas, {0.0f, 0.0f}, {kCanvasWidth, kTopBarHeight});
    // Pinned to the top edge, so a screen taller than 9:16 keeps the bar at its top.
    auto& barRect = *bar.GetComponent<RectTransform>();
    barRect.anchorMin = barRect.anchorMax = {0.0f, 1.0f};
    barRect.pivot = {0.0f, 1.0f};
    Image(bar, kPanelColor, shapes::kSquare);
    wallet.moneyText = Text(scene, "MoneyText", bar, {30.0f, 120.0f}, {620.0f, 64.0f}, "0", 54.0f,
                            kGold, TextAlignment::Left);
    wallet.moneySuffixText = Text(scene, "MoneySuffixText", bar, {700.0f, 120.0f}, {350.0f, 64.0f},
                                  "0", 54.0f, kGold, TextAlignment::Right);
    levelBar.lv1 =
        Text(scene, "LevelCaption", bar, {30.0f, 64.0f}, {1020.0f, 48.0f}, "LEVEL  0", 40.0f);
    GameObject& fill = CornerWidget(scene, "LevelBarFill", bar, {90.0f, 16.0f}, {900.0f, 40.0f});
    auto& slider = fill.AddComponent<Slider>();
    slider.interactable = false; // it only shows progress
    slider.fillColor = kGold;
    levelBar.fillImage = slider.RefTo<Slider>();
    levelBar.progress = Text(scene, "LevelProgressText", fill, {0.0f, 0.0f}, {900.0f, 40.0f},
                             "0 / 100", 30.0f, Color::Black());
}

// A panel that freezes play while it is open: a full-screen overlay holding a centred box, and a
// tinted effect behind it. Both start hidden.
struct FreezingPanel {
    GameObject& overlay;
    GameObject& box;
    GameObject& effect;
};

FreezingPanel MakeFreezingPanel(Scene& scene, GameObject& canvas, const std::string& name,
                                Color effectColor) {
    GameObject& effect = StretchedWidget(scene, name + "Effect", canvas);
    Image(effect, effectColor, shapes::kSquare).raycastTarget = false;
    effect.SetActive(false);
    GameObject& overlay = StretchedWidget(scene, name + "Panel", canvas);
    Image(overlay, kOverlay, shapes::kSquare); // takes every press while it is open
    GameObject& box =
        CornerWidget(scene, name + "PanelBox", overlay, {140.0f, 660.0f}, {800.0f, 600.0f});
    Image(box, kPanelColor);
    overlay.SetActive(false);
    return {overlay, box, effect};
}

// The control that closes a freezing panel and lets play run again.
void AddResumeButton(Scene& scene, const FreezingPanel& panel, LevelBar& levelBar,
                     const std::string& name, Vec2 min, Vec2 size, const std::string& caption) {
    const Ref<LevelBar> bar = levelBar.RefTo<LevelBar>();
    const Ref<GameObject> overlay = panel.overlay.SelfRef();
    const Ref<GameObject> effect = panel.effect.SelfRef();
    ButtonWithCaption(scene, name, panel.box, min, size, caption, kGold, [bar, overlay, effect] {
        SetShown(overlay, false);
        SetShown(effect, false);
        if (LevelBar* target = bar.Get()) {
            target->SetTimeScaleBack();
        }
    });
}

void BuildLevelUpPanel(Scene& scene, GameObject& canvas, LevelBar& levelBar) {
    const FreezingPanel panel =
        MakeFreezingPanel(scene, canvas, "LevelUp", Color{kGold.r, kGold.g, kGold.b, 0.25f});
    Text(scene, "LevelUpTitle", panel.box, {0.0f, 470.0f}, {800.0f, 90.0f}, "LEVEL UP!", 80.0f,
         kGold);
    Text(scene, "LevelUpBonusCaption", panel.box, {0.0f, 380.0f}, {800.0f, 60.0f}, "Bonus reward",
         44.0f, kDimText);
    levelBar.upgradeBonus =
        Text(scene, "LevelUpBonusText", panel.box, {0.0f, 270.0f}, {800.0f, 100.0f}, "", 90.0f);
    levelBar.upgradePanel = panel.overlay.SelfRef();
    levelBar.upgradeEffect = panel.effect.SelfRef();

    AddResumeButton(scene, panel, levelBar, std::string(widget_names::kLevelUpContinueButton),
                    {80.0f, 60.0f}, {300.0f, 110.0f}, "COLLECT");
    const Ref<LevelBar> bar = levelBar.RefTo<LevelBar>();
    ButtonWithCaption(scene, "LevelUpDoubleButton", panel.box, {420.0f, 60.0f}, {300.0f, 110.0f},
                      "DOUBLE", panel_colors::kGreen, [bar] {
                          if (LevelBar* target = bar.Get()) {
                              target->DoubleMoney();
                          }
                      });

    // Nothing in this scene switches the gate on: the count starts again from 0 at each
    // level-up, so a second level-up cannot follow while the panel is open.
    GameObject& gate = scene.CreateObject("LevelUpGate", panel.box.SelfRef());
    gate.SetActive(false);
    levelBar.upgradeButton = gate.SelfRef();
}

void BuildGameOverPanel(Scene& scene, GameObject& canvas, LevelBar& levelBar) {
    const FreezingPanel panel =
        MakeFreezingPanel(scene, canvas, "GameOver", Color{0.9f, 0.1f, 0.1f, 0.25f});
    Text(scene, "GameOverTitle", panel.box, {0.0f, 380.0f}, {800.0f, 120.0f},
         "You ran out of points", 60.0f);
    levelBar.gameOverPanel = panel.overlay.SelfRef();
    levelBar.gameOverEffect = panel.effect.SelfRef();
    AddResumeButton(scene, panel, levelBar, std::string(widget_names::kGameOverTryAgainButton),
                    {200.0f, 80.0f}, {400.0f, 120.0f}, "TRY AGAIN");
}

} // namespace

void BuildEconomyScene(Scene& scene, GameObject& gameRoot, GameObject& canvas) {
    // The small single instances first, so the wallet and the level bar find them.
    scene.CreateObject("LanguageMgr", gameRoot.SelfRef()).AddComponent<LanguageMgr>();
    scene.CreateObject("SoundManager", gameRoot.SelfRef()).AddComponent<SoundManager>();
    scene.CreateObject("Toast", gameRoot.SelfRef()).AddComponent<Toast>();
    scene.CreateObject("ADs", gameRoot.SelfRef()).AddComponent<ADs>();

    auto& wallet = scene.CreateObject("Statistics", gameRoot.SelfRef()).AddComponent<Statistics>();
    auto& levelBar = scene.CreateObject("LevelBar", gameRoot.SelfRef()).AddComponent<LevelBar>();

    BuildTopBar(scene, canvas, wallet, levelBar);
    BuildUpgradePanel(scene, canvas, wallet);
    BuildQuestsScreen(scene, canvas, wallet);
    BuildLevelUpPanel(scene, canvas, levelBar);
    BuildGameOverPanel(scene, canvas, levelBar);
    BuildOfflineIncomePanel(scene, canvas, wallet);
}

} // namespace hailstone
