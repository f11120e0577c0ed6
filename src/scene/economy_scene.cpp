#include "scene/economy_scene.hpp"

#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "economy/upgrade_tracks.hpp"
#include "engine/core/color.hpp"
#include "engine/graphics/shape_names.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/catalogue_rows.hpp"
#include "foundation/shown.hpp"
#include "scene/art_names.hpp"
#include "scene/layout.hpp"
#include "scene/offline_income_panel.hpp"
#include "scene/panel_builders.hpp"
#include "scene/quests_screen.hpp"
#include "scene/shell_scene.hpp"
#include "scene/widget_builders.hpp"
#include "scene/widget_names.hpp"
#include "shell/game_over_advice.hpp"
#include "shell/random_sprite.hpp"

#include <array>
#include <functional>
#include <string>

namespace hailstone {

namespace {

using layout::kCanvasWidth;
using layout::kTopBarHeight;
using layout::kUpgradePanelHeight;

using namespace panel_colors;

// The catalogue rows this part shows.
constexpr int kLevelUpRow = 23;
constexpr int kBonusRewardRow = 24;
constexpr int kCollectRow = 25;
constexpr int kDoubleRow = 26;
constexpr int kOutOfPointsRow = 51;
constexpr int kTryAgainRow = 52;

// The catalogue row whose English text is the track's title ("Ball Damage" is row 5).
int32_t TitleRow(const UpgradeTrack& track) {
    // A plain scan for the first row with exactly the same text, so a changed title on either side
    // ends the match.
    for (std::size_t row = 0; row < kCatalogueRows.size(); ++row) {
        if (kCatalogueRows[row].english == track.title) {
            return static_cast<int32_t>(row);
        }
    }
    // No row has this text; MakeUpgradeCell then leaves the track's own English title on the
    // label.
    return -1;
}

// One cell of the upgrade panel, in two lines: the track's name over its value with the one the
// purchase gives ("10 → 11") on the left; the buy button on the right, with the level over a coin
// and the price.
struct UpgradeCell {
    // Both labels are only passed through here: BuildUpgradePanel stores them in the wallet fields
    // that the track names.
    Ref<UiText> value;
    Ref<UiText> price;
};

UpgradeCell MakeUpgradeCell(Scene& scene, GameObject& panel, const UpgradeTrack& track, Vec2 min,
                            Vec2 size, std::function<void()> buy) {
    using layout::kSmallFont;
    const std::string name(track.name);
    GameObject& cell = CornerWidget(scene, name + "Cell", panel, min, size);
    AddImage(cell, kCell);
    const float h = size.y;
    constexpr float kPad = 4.0f;
    constexpr float kButtonWidth = 200.0f;
    const float line = (h - 2 * kPad) / 2;
    const float textWidth = size.x - kButtonWidth - 3 * kPad;
    const Ref<UiText> title =
        Text(scene, name + "Name", cell, {kPad, kPad + line}, {textWidth, line},
             std::string(track.title), kSmallFont, kDimText, TextAlignment::Left);
    title->bold = false;
    if (const int32_t row = TitleRow(track); row >= 0) {
        ShowCatalogueRow(title, row);
    }
    GameObject& button =
        CornerWidget(scene, widget_names::BuyButton(track), cell,
                     {size.x - kButtonWidth - kPad, kPad / 2}, {kButtonWidth, h - kPad});
    AddImage(button, kGold);
    button.AddComponent<Button>().AddClickHandler(std::move(buy));
    const float inner = kButtonWidth - 2 * kPad;
    UpgradeCell made;
    constexpr float kCoin = 34.0f;
    GameObject& coin = CornerWidget(scene, name + "Coin", button,
                                    {3 * kPad, (line - kCoin) / 2 + 2.0f}, {kCoin, kCoin});
    AddImage(coin, kCoinColor, shapes::kCircle).raycastTarget = false;
    GameObject& coinMark =
        CornerWidget(scene, name + "CoinMark", coin, {9.0f, 9.0f}, {16.0f, 16.0f});
    AddImage(coinMark, kGold, shapes::kCircle).raycastTarget = false;
    made.price = Text(scene, widget_names::BuyButton(track) + "Caption", button,
                      {3 * kPad + kCoin + 8.0f, 2.0f}, {inner - 2 * kPad - kCoin - 8.0f, line}, "",
                      kSmallFont, kInk, TextAlignment::Left);
    made.value = Text(scene, name + "Value", cell, {kPad, kPad}, {textWidth, line}, "", kSmallFont,
                      Color::White(), TextAlignment::Left);
    made.value->bold = false; // narrower: "14262 → 14263" fits a cell

    // The level label lies below the value label's object, where the wallet looks for it; it is
    // drawn in the button's upper line, after the button so that it lies on top.
    GameObject& levelHolder = CornerWidget(scene, name + "LevelHolder", made.value->Object(),
                                           {size.x - kButtonWidth - kPad, line}, {inner, line});
    // Regular and a little smaller than the rest, so "レベル2500" fits the button still.
    Text(scene, name + "Level", levelHolder, {0.0f, 0.0f}, {inner, line}, "", kSmallFont - 2.0f,
         kInk)
        ->bold = false;
    return made;
}

// The upgrade panel fills `panel`, the tab row's upgrades panel: three rows of two cells.
void BuildUpgradePanel(Scene& scene, GameObject& panel, Statistics& wallet) {
    AddImage(panel, kPanel, shapes::kSquare);
    wallet.upgradeHolder = panel.SelfRef();
    const float panelHeight = panel.GetComponent<RectTransform>()->Size().y;

    constexpr float kGap = 8.0f;
    constexpr int kColumns = 2;
    constexpr int kRows = 3;
    const float cellWidth = (kCanvasWidth - (kColumns + 1) * kGap) / kColumns;
    const float cellHeight = (panelHeight - (kRows + 1) * kGap) / kRows;
    auto cellAt = [&](int column, int row) {
        return Vec2{kGap + column * (cellWidth + kGap),
                    kGap + (kRows - 1 - row) * (cellHeight + kGap)};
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
        const int column = static_cast<int>(i % kColumns);
        const int row = static_cast<int>(i / kColumns);
        UpgradeCell made = MakeUpgradeCell(scene, panel, track, cellAt(column, row), cellSize,
                                           call(track.upgrade));
        wallet.*track.valueLabel = made.value;
        wallet.*track.priceLabel = made.price;
    }
}

// Money over the level and its bar; the settings gear takes the right end (shell scene).
void BuildTopBar(Scene& scene, GameObject& canvas, Statistics& wallet, LevelBar& levelBar) {
    using layout::kSmallFont;
    GameObject& bar = CornerWidget(scene, std::string(scene_names::kTopBar), canvas, {0.0f, 0.0f},
                                   {kCanvasWidth, kTopBarHeight});
    // Pinned to the top edge, so a screen taller than 9:16 keeps the bar at its top.
    auto& barRect = *bar.GetComponent<RectTransform>();
    barRect.SetAnchorMin({0.0f, 1.0f});
    barRect.SetAnchorMax({0.0f, 1.0f});
    barRect.SetPivot({0.0f, 1.0f});
    AddImage(bar, kPanel, shapes::kSquare);
    constexpr float kRight = kCanvasWidth - layout::kGearArea;
    wallet.moneyText = Text(scene, "MoneyText", bar, {24.0f, 128.0f}, {kRight - 360.0f, 92.0f}, "0",
                            72.0f, kGold, TextAlignment::Left);
    wallet.moneySuffixText = Text(scene, "MoneySuffixText", bar, {kRight - 320.0f, 128.0f},
                                  {300.0f, 92.0f}, "0", 72.0f, kGold, TextAlignment::Right);
    levelBar.lv1 = Text(scene, "LevelCaption", bar, {24.0f, 20.0f}, {250.0f, 84.0f}, "LEVEL  0",
                        kSmallFont + 4.0f, Color::White(), TextAlignment::Left);
    GameObject& fill =
        CornerWidget(scene, "LevelBarFill", bar, {286.0f, 28.0f}, {kRight - 306.0f, 68.0f});
    auto& slider = fill.AddComponent<Slider>();
    slider.interactable = false; // it only shows progress
    slider.fillColor = kGold;
    levelBar.fillImage = slider.RefTo<Slider>();
    levelBar.progress = Text(scene, "LevelProgressText", fill, {0.0f, 0.0f},
                             {kRight - 306.0f, 68.0f}, "0 / 100", kSmallFont, Color::Black());
}

// A panel that freezes play while it is open: a full-screen overlay holding a centred box, and a
// tinted effect behind it. Both start hidden.
struct FreezingPanel {
    // Plain references, meant for use while building. Callbacks that outlive the build take Refs
    // to these objects instead.
    GameObject& overlay;
    GameObject& box;
    GameObject& effect;
};

FreezingPanel MakeFreezingPanel(Scene& scene, GameObject& canvas, const std::string& name,
                                Color effectColor, float boxHeight = 600.0f) {
    GameObject& effect = StretchedWidget(scene, name + "Effect", canvas);
    AddImage(effect, effectColor, shapes::kSquare).raycastTarget = false;
    effect.SetActive(false);
    GameObject& overlay = StretchedWidget(scene, name + "Panel", canvas);
    AddImage(overlay, kOverlay, shapes::kSquare); // takes every press while it is open
    GameObject& box =
        CornerWidget(scene, name + "PanelBox", overlay,
                     {140.0f, 960.0f - boxHeight / 2 + boxHeight / 10}, {800.0f, boxHeight});
    AddImage(box, kPanel, art::kPanel);
    overlay.SetActive(false);
    return {overlay, box, effect};
}

// The control that closes a freezing panel and lets play run again.
void AddResumeButton(Scene& scene, const FreezingPanel& panel, LevelBar& levelBar,
                     const std::string& name, Vec2 min, Vec2 size, int32_t captionRow) {
    // The callback captures Refs, not `panel`, whose references belong to the builder's local
    // variable.
    const Ref<LevelBar> bar = levelBar.RefTo<LevelBar>();
    const Ref<GameObject> overlay = panel.overlay.SelfRef();
    const Ref<GameObject> effect = panel.effect.SelfRef();
    const Ref<UiText> caption =
        ButtonWithCaption(scene, name, panel.box, min, size, "", kGold, [bar, overlay, effect] {
            // The effect is a sibling of the overlay, not a child, so it has to be hidden
            // separately. Both are hidden even if the level bar is gone.
            SetShown(overlay, false);
            SetShown(effect, false);
            if (LevelBar* target = bar.Get()) {
                target->SetTimeScaleBack();
            }
        });
    ShowCatalogueRow(caption, captionRow);
}

void BuildLevelUpPanel(Scene& scene, GameObject& canvas, LevelBar& levelBar) {
    const FreezingPanel panel =
        MakeFreezingPanel(scene, canvas, "LevelUp", Color{kGold.r, kGold.g, kGold.b, 0.25f});
    ShowCatalogueRow(
        Text(scene, "LevelUpTitle", panel.box, {0.0f, 430.0f}, {800.0f, 90.0f}, "", 80.0f, kGold),
        kLevelUpRow);
    ShowCatalogueRow(Text(scene, "LevelUpBonusCaption", panel.box, {0.0f, 350.0f}, {800.0f, 60.0f},
                          "", 44.0f, kDimText),
                     kBonusRewardRow);
    levelBar.upgradeBonus =
        Text(scene, "LevelUpBonusText", panel.box, {0.0f, 240.0f}, {800.0f, 100.0f}, "", 90.0f);
    // A picture over the box's top edge, another one each time the panel opens.
    GameObject& badge = AnchoredWidget(scene, "LevelUpBadge", panel.box, {0.5f, 1.0f},
                                       {0.0f, 20.0f}, {170.0f, 170.0f});
    AddImage(badge, kGold, art::kBadges[0]).raycastTarget = false;
    badge.AddComponent<RandomSprite>().sprites.assign(art::kBadges.begin(), art::kBadges.end());
    levelBar.upgradePanel = panel.overlay.SelfRef();
    levelBar.upgradeEffect = panel.effect.SelfRef();
    PlayWhenShown(panel.effect, art::kLevelUpClip, 0.8f);

    AddResumeButton(scene, panel, levelBar, std::string(widget_names::kLevelUpContinueButton),
                    {80.0f, 60.0f}, {300.0f, 110.0f}, kCollectRow);
    const Ref<LevelBar> bar = levelBar.RefTo<LevelBar>();
    ShowCatalogueRow(ButtonWithCaption(scene, "LevelUpDoubleButton", panel.box, {420.0f, 60.0f},
                                       {300.0f, 110.0f}, "", panel_colors::kGreen,
                                       [bar] {
                                           if (LevelBar* target = bar.Get()) {
                                               target->DoubleMoney();
                                           }
                                       }),
                     kDoubleRow);

    // Nothing in this scene switches the gate on: the count starts again from 0 at each
    // level-up, so a second level-up cannot follow while the panel is open.
    GameObject& gate = scene.CreateObject("LevelUpGate", panel.box.SelfRef());
    gate.SetActive(false);
    levelBar.upgradeButton = gate.SelfRef();
}

void BuildGameOverPanel(Scene& scene, GameObject& canvas, LevelBar& levelBar) {
    const FreezingPanel panel =
        MakeFreezingPanel(scene, canvas, "GameOver", Color{0.9f, 0.1f, 0.1f, 0.25f}, 900.0f);
    ShowCatalogueRow(
        Text(scene, "GameOverTitle", panel.box, {40.0f, 770.0f}, {720.0f, 100.0f}, "", 56.0f),
        kOutOfPointsRow);
    // Why, where the bar goes on from, and what helps next time: four lines each at most.
    auto& advice = panel.box.AddComponent<GameOverAdvice>();
    advice.reason = Text(scene, "GameOverReason", panel.box, {40.0f, 500.0f}, {720.0f, 250.0f}, "",
                         layout::kSmallFont, kDimText);
    ShowLabel(Text(scene, "GameOverHelp", panel.box, {40.0f, 220.0f}, {720.0f, 260.0f}, "",
                   layout::kSmallFont, kGold),
              "gameover.help");
    levelBar.gameOverPanel = panel.overlay.SelfRef();
    levelBar.gameOverEffect = panel.effect.SelfRef();
    PlayWhenShown(panel.effect, art::kGameOverClip, 0.8f);
    AddResumeButton(scene, panel, levelBar, std::string(widget_names::kGameOverTryAgainButton),
                    {200.0f, 36.0f}, {400.0f, 120.0f}, kTryAgainRow);
}

} // namespace

namespace {

// The parts every way of building share; the wallet, for the quests.
Statistics& BuildWalletAndPanels(Scene& scene, GameObject& gameRoot, GameObject& canvas,
                                 GameObject& upgradesPanel, LevelBar*& levelBarOut) {
    // Both components sit under the game's root, while their widgets go under the canvas.
    auto& wallet = scene.CreateObject("Statistics", gameRoot.SelfRef()).AddComponent<Statistics>();
    auto& levelBar = scene.CreateObject("LevelBar", gameRoot.SelfRef()).AddComponent<LevelBar>();
    // Handed out through the reference parameter because the return value is already taken by the
    // wallet; the callers dereference it right after this call.
    levelBarOut = &levelBar;

    BuildTopBar(scene, canvas, wallet, levelBar);
    BuildUpgradePanel(scene, upgradesPanel, wallet);
    return wallet;
}

} // namespace

// The full-screen panels are built last so that their overlays cover the top bar and the upgrades
// and take the presses meant for them.
void BuildEconomyScene(Scene& scene, GameObject& gameRoot, GameObject& canvas,
                       GameObject& upgradesPanel, GameObject& questsList) {
    LevelBar* levelBar = nullptr;
    Statistics& wallet = BuildWalletAndPanels(scene, gameRoot, canvas, upgradesPanel, levelBar);
    BuildQuestList(scene, questsList, wallet);
    BuildLevelUpPanel(scene, canvas, *levelBar);
    BuildGameOverPanel(scene, canvas, *levelBar);
    BuildOfflineIncomePanel(scene, canvas, wallet);
}

// Makes its own upgrade panel at the canvas's bottom edge and uses the separate quests screen in
// place of the list; the remaining steps and their order match the other overload.
void BuildEconomyScene(Scene& scene, GameObject& gameRoot, GameObject& canvas) {
    GameObject& upgrades = CornerWidget(scene, "UpgradesPanel", canvas, {0.0f, 0.0f},
                                        {kCanvasWidth, kUpgradePanelHeight});
    LevelBar* levelBarRef = nullptr;
    Statistics& wallet = BuildWalletAndPanels(scene, gameRoot, canvas, upgrades, levelBarRef);
    LevelBar& levelBar = *levelBarRef;
    BuildQuestsScreen(scene, canvas, wallet);
    BuildLevelUpPanel(scene, canvas, levelBar);
    BuildGameOverPanel(scene, canvas, levelBar);
    BuildOfflineIncomePanel(scene, canvas, wallet);
}

} // namespace hailstone
