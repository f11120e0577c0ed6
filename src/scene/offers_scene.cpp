/*
 * Lays out the rewarded offers as three cells across the boosters panel and, separately, two boost
 * badges along the top bar. The ADs component is created first, because every watch button calls
 * into it and the money cell's text is handed to it. The text of a boost cell goes to a
 * BoostCountdown instead, the same component that drives the badges. Both containers need their
 * final size before these calls, since positions are worked out once from SizeDelta.
 */
#include "scene/offers_scene.hpp"

#include "engine/graphics/shape_names.hpp"
#include "engine/ui/widgets.hpp"
#include "offers/ads.hpp"
#include "offers/boost_countdown.hpp"
#include "offers/offer_labels.hpp"
#include "scene/art_names.hpp"
#include "scene/layout.hpp"
#include "scene/panel_builders.hpp"
#include "scene/widget_builders.hpp"
#include "scene/widget_names.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace hailstone {

namespace {

using panel_colors::kCell;
using panel_colors::kDimText;
using panel_colors::kGold;

struct OfferSetting {
    std::string_view name;                          // "Money": "MoneyOffer", "WatchMoneyButton"
    int32_t titleRow;                               // rows 29, 31, 33
    std::string_view title;                         // shown until the catalogue answers
    void (ADs::*watch)();                           // what the watch button asks for
    std::optional<BoostCountdown::Boost> countdown; // the boost whose seconds the cell shows
};

// The array order is the left-to-right order of the cells. Each offer takes two catalogue rows,
// its title's and the next one for the description, so 29 also uses 30 and the following offer
// starts at 31.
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
    AddImage(cell, kCell);
    const float w = size.x;
    const float h = size.y;
    // From the bottom: the button, then the line; from the top: the title; the description
    // takes what is left between, so the cell fits a short panel as well as a tall one.
    using layout::kSmallFont;
    constexpr float kButtonHeight = 68.0f;
    constexpr float kLineHeight = 46.0f;
    constexpr float kTitleHeight = 48.0f;
    // The button covers 8 to 76, so the line starts at 78 and the description at 78 + 46 + 4 =
    // 128.
    const float lineY = 8.0f + kButtonHeight + 2.0f;
    const float descriptionY = lineY + kLineHeight + 4.0f;
    ShowCatalogueRow(Text(scene, name + "Title", cell, {14.0f, h - kTitleHeight - 8.0f},
                          {w - 28.0f, kTitleHeight}, std::string(offer.title), kSmallFont),
                     offer.titleRow);
    // The height is what remains under the title: for h = 300 it is 300 - 48 - 12 - 128 = 112,
    // ending 4 units below the title. A cell of 188 units or less leaves the description no
    // height.
    ShowCatalogueRow(Text(scene, name + "Description", cell, {14.0f, descriptionY},
                          {w - 28.0f, h - kTitleHeight - 12.0f - descriptionY}, "", kSmallFont,
                          kDimText),
                     offer.titleRow + 1);
    Ref<UiText> line = Text(scene, name + "Line", cell, {14.0f, lineY}, {w - 28.0f, kLineHeight},
                            "", kSmallFont, kGold);
    // The click handler outlives this call, so it keeps a Ref and a copy of the member pointer
    // instead of references to the parameters. The Ref is asked at each press, and a press does
    // nothing if it gives null.
    const Ref<ADs> offers = ads.RefTo<ADs>();
    const auto watch = offer.watch;
    const Ref<UiText> caption =
        ButtonWithCaption(scene, widget_names::WatchButton(offer.name), cell, {14.0f, 8.0f},
                          {w - 28.0f, kButtonHeight}, "WATCH", kGold, [offers, watch] {
                              if (ADs* target = offers.Get()) {
                                  (target->*watch)();
                              }
                          });
    ShowLabel(caption, offer_labels::kWatch);
    return line;
}

} // namespace

void BuildBoostBadges(Scene& scene, GameObject& topBar) {
    constexpr Vec2 kBadgeSize{330.0f, 52.0f};
    constexpr float kGap = 16.0f;
    // For a bar 236 units high this is 236 - 52 - 4 = 180, the badges' bottom edge.
    const float top = topBar.GetComponent<RectTransform>()->SizeDelta().y - kBadgeSize.y - 4.0f;
    const std::array<std::pair<BoostCountdown::Boost, std::string_view>, 2> boosts{{
        {BoostCountdown::Boost::income, offer_labels::kIncomeRunning},
        {BoostCountdown::Boost::tap, offer_labels::kTapRunning},
    }};
    // The index also picks the object's name, so income must stay first in the array. The badges
    // start at x = 30 and at 30 + 330 + 16 = 376.
    for (std::size_t i = 0; i < boosts.size(); ++i) {
        const std::string name = i == 0 ? "IncomeBoostBadge" : "TapBoostBadge";
        GameObject& badge =
            CornerWidget(scene, name, topBar,
                         {30.0f + static_cast<float>(i) * (kBadgeSize.x + kGap), top}, kBadgeSize);
        AddImage(badge, kGold, shapes::kPill).raycastTarget = false;
        const Ref<UiText> text =
            Text(scene, name + "Text", badge, {10.0f, 0.0f}, kBadgeSize - Vec2{20.0f, 0.0f}, "",
                 40.0f, panel_colors::kInk);
        // Hidden before the clip is attached, so that building the badge does not count as showing
        // it.
        badge.SetActive(false);
        PlayWhenShown(badge, art::kBoostClip, 0.7f);
        // On the bar, which is always shown, so it can show the badge again.
        auto& countdown = topBar.AddComponent<BoostCountdown>();
        countdown.boost = boosts[i].first;
        countdown.form = boosts[i].second;
        countdown.label = text;
        countdown.badge = badge.SelfRef();
    }
}

void BuildOffersScene(Scene& scene, GameObject& gameRoot, GameObject& boostersPanel) {
    auto& ads = scene.CreateObject("ADs", gameRoot.SelfRef()).AddComponent<ADs>();

    const Vec2 size = boostersPanel.GetComponent<RectTransform>()->SizeDelta();
    constexpr float kGap = 8.0f;
    // Three cells have four gaps around them: a panel 1080 wide gives (1080 - 32) / 3, about 349.3
    // each, starting near 8, 365.3 and 722.7.
    const float cellWidth = (size.x - 4 * kGap) / 3;
    const Vec2 cellSize{cellWidth, size.y - 2 * kGap};
    for (std::size_t i = 0; i < kOffers.size(); ++i) {
        const OfferSetting& offer = kOffers[i];
        const Vec2 min{kGap + static_cast<float>(i) * (cellWidth + kGap), kGap};
        const Ref<UiText> line = MakeOfferCell(scene, boostersPanel, offer, min, cellSize, ads);
        if (offer.countdown) {
            // This countdown sits on the text it writes to and gets no badge, unlike those on the
            // top bar.
            auto& countdown = line->Object().AddComponent<BoostCountdown>();
            countdown.boost = *offer.countdown;
            countdown.label = line;
        } else {
            // ADs has a single field for this text, so a second offer without a countdown would
            // take the place of the first.
            ads.adMoneyText = line;
        }
    }
}

} // namespace hailstone
