#include "scene/offers_scene.hpp"

#include "engine/widgets.hpp"
#include "foundation/languaage_settext.hpp"
#include "foundation/shown.hpp"
#include "offers/ads.hpp"
#include "offers/boost_countdown.hpp"
#include "offers/offer_labels.hpp"
#include "scene/layout.hpp"
#include "scene/panel_builders.hpp"
#include "scene/shell_scene.hpp"
#include "scene/widget_builders.hpp"
#include "scene/widget_names.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace hailstone {

namespace {

using layout::kCanvasWidth;
using layout::kUpgradePanelHeight;
using panel_colors::kCell;
using panel_colors::kDimText;
using panel_colors::kGold;
using panel_colors::kPanel;

struct OfferSetting {
    std::string_view name;                          // "Money": "MoneyOffer", "WatchMoneyButton"
    int32_t titleRow;                               // rows 29, 31, 33
    std::string_view title;                         // shown until the catalogue answers
    void (ADs::*watch)();                           // what the watch button asks for
    std::optional<BoostCountdown::Boost> countdown; // the boost whose seconds the cell shows
};

constexpr std::array<OfferSetting, 3> kOffers{{
    {widget_names::kMoneyOffer, 29, "Collect Money", &ADs::BuyMoneyByAd, std::nullopt},
    {widget_names::kBoostOffer, 31, "Penta earnings", &ADs::ShowRewardedBoost,
     BoostCountdown::Boost::income},
    {widget_names::kTapOffer, 33, "Tap Booster", &ADs::ShowRewardedTap, BoostCountdown::Boost::tap},
}};

// One offer: its title and description, the live amount or the boost's seconds left, and the
// watch button. Returns the line under the description.
Ref<UiText> MakeOfferCell(Scene& scene, GameObject& panel, const OfferSetting& offer, Vec2 min,
                          Vec2 size, ADs& ads) {
    const std::string name(offer.name);
    GameObject& cell = CornerWidget(scene, name + "Cell", panel, min, size);
    Image(cell, kCell);
    const float w = size.x;
    const float h = size.y;
    // From the bottom: the button, then the line; from the top: the title; the description
    // takes what is left between, so the cell fits a short panel as well as a tall one.
    constexpr float kButtonHeight = 56.0f;
    constexpr float kLineHeight = 44.0f;
    constexpr float kTitleHeight = 42.0f;
    const float lineY = 10.0f + kButtonHeight + 6.0f;
    const float descriptionY = lineY + kLineHeight + 4.0f;
    ShowCatalogueRow(Text(scene, name + "Title", cell, {14.0f, h - kTitleHeight - 8.0f},
                          {w - 28.0f, kTitleHeight}, std::string(offer.title), 32.0f),
                     offer.titleRow);
    ShowCatalogueRow(Text(scene, name + "Description", cell, {14.0f, descriptionY},
                          {w - 28.0f, h - kTitleHeight - 12.0f - descriptionY}, "", 24.0f,
                          kDimText),
                     offer.titleRow + 1);
    const Ref<UiText> line = Text(scene, name + "Line", cell, {14.0f, lineY},
                                  {w - 28.0f, kLineHeight}, "", 34.0f, kGold);
    const Ref<ADs> offers = ads.RefTo<ADs>();
    const auto watch = offer.watch;
    const Ref<UiText> caption =
        ButtonWithCaption(scene, widget_names::WatchButton(offer.name), cell, {14.0f, 10.0f},
                          {w - 28.0f, kButtonHeight}, "WATCH", kGold, [offers, watch] {
                              if (ADs* target = offers.Get()) {
                                  (target->*watch)();
                              }
                          });
    ShowLabel(caption, offer_labels::kWatch);
    return line;
}

} // namespace

void BuildOffersScene(Scene& scene, GameObject& gameRoot, GameObject& boostersPanel) {
    auto& ads = scene.CreateObject("ADs", gameRoot.SelfRef()).AddComponent<ADs>();

    const Vec2 size = boostersPanel.GetComponent<RectTransform>()->sizeDelta;
    constexpr float kGap = 8.0f;
    const float cellWidth = (size.x - 4 * kGap) / 3;
    const Vec2 cellSize{cellWidth, size.y - 2 * kGap};
    for (std::size_t i = 0; i < kOffers.size(); ++i) {
        const OfferSetting& offer = kOffers[i];
        const Vec2 min{kGap + static_cast<float>(i) * (cellWidth + kGap), kGap};
        const Ref<UiText> line = MakeOfferCell(scene, boostersPanel, offer, min, cellSize, ads);
        if (offer.countdown) {
            auto& countdown = line->Object().AddComponent<BoostCountdown>();
            countdown.boost = *offer.countdown;
            countdown.label = line;
        } else {
            ads.adMoneyText = line;
        }
    }
}

GameObject& BuildStandInBoostersTab(Scene& scene, GameObject& canvas) {
    GameObject& panel = CornerWidget(scene, std::string(scene_names::kBoostersPanel), canvas,
                                     {0.0f, 0.0f}, {kCanvasWidth, kUpgradePanelHeight});
    Image(panel, kPanel, shapes::kSquare);
    panel.SetActive(false);

    const Ref<GameObject> upgrades = scene.FindObject("UpgradePanel");
    const Ref<GameObject> shown = panel.SelfRef();
    constexpr Vec2 kSize{300.0f, 70.0f}; // at the left, clear of the quests' opener
    // The caption names where the tab leads: "BOOSTERS" (row 2) or "UPGRADES" (row 0).
    auto caption = std::make_shared<Ref<UiText>>();
    *caption = ButtonWithCaption(
        scene, std::string(widget_names::kBoostersTabButton), canvas,
        {20.0f, kUpgradePanelHeight + 10.0f}, kSize, "BOOSTERS", kGold, [upgrades, shown, caption] {
            GameObject* boosters = shown.Get();
            if (boosters == nullptr) {
                return;
            }
            const bool open = !boosters->ActiveSelf();
            boosters->SetActive(open);
            SetShown(upgrades, !open);
            if (UiText* text = caption->Get()) {
                auto* setter = text->Object().GetComponent<LanguaageSettext>();
                setter->index = open ? 0 : 2;
                setter->Apply();
            }
        });
    ShowCatalogueRow(*caption, 2);
    return panel;
}

} // namespace hailstone
