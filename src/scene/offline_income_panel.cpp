/*
 * Builds the dialog that reports income earned while away, as a full-canvas overlay with one box
 * of texts and two buttons. Its texts are split between two owners: the wallet gets the amount,
 * and an OfflinePanel on the overlay gets the account lines and the limit note. Both buttons close
 * the dialog, and the second also asks ADs for the rewarded money video.
 */
#include "scene/offline_income_panel.hpp"

#include "economy/offline_panel.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "foundation/shown.hpp"
#include "offers/ads.hpp"
#include "scene/art_names.hpp"
#include "scene/panel_builders.hpp"
#include "scene/widget_builders.hpp"
#include "scene/widget_names.hpp"

namespace hailstone {

namespace {

using namespace panel_colors;

// Catalogue rows. The title and the captions are created empty and get their words from these
// through ShowCatalogueRow.
constexpr int32_t kTitleRow = 53;
constexpr int32_t kCloseRow = 54;  // "OH  YEAH!"
constexpr int32_t kDoubleRow = 55; // "DOUBLE"

} // namespace

void BuildOfflineIncomePanel(Scene& scene, GameObject& canvas, Statistics& wallet) {
    GameObject& panel = StretchedWidget(scene, "OfflineIncomePanel", canvas);
    AddImage(panel, kOverlay, shapes::kSquare); // takes every press while it is open
    constexpr Vec2 kBoxSize{860.0f, 820.0f};
    GameObject& box = CornerWidget(scene, "OfflineIncomeBox", panel, {110.0f, 560.0f}, kBoxSize);
    AddImage(box, kPanel);
    const float w = kBoxSize.x;

    ShowCatalogueRow(
        Text(scene, "OfflineIncomeTitle", box, {0.0f, 690.0f}, {w, 100.0f}, "", 66.0f, kGold),
        kTitleRow);
    // Keep this text a direct child of the box: another layer between them would change which
    // object the wallet reaches by going up two parents.
    wallet.offlineIncomeText =
        Text(scene, "OfflineIncomeText", box, {0.0f, 540.0f}, {w, 130.0f}, "", 110.0f);
    auto& account = panel.AddComponent<OfflinePanel>();
    account.awayText = Text(scene, "OfflineAwayText", box, {30.0f, 440.0f}, {w - 60.0f, 60.0f}, "",
                            40.0f, kDimText);
    account.creditedText = Text(scene, "OfflineCreditedText", box, {30.0f, 370.0f},
                                {w - 60.0f, 60.0f}, "", 40.0f, kDimText);
    const Ref<UiText> limit =
        Text(scene, "OfflineLimitText", box, {30.0f, 300.0f}, {w - 60.0f, 60.0f}, "", 42.0f, kGold);
    // Only the note's own object is hidden, and OfflinePanel receives that object rather than the
    // text, so the note can be switched apart from the lines above it.
    limit->Object().SetActive(false);
    account.limitNote = limit->Object().SelfRef();

    // Both handlers run long after this function returns, so they copy this Ref instead of
    // capturing the local reference.
    const Ref<GameObject> shown = panel.SelfRef();
    ShowCatalogueRow(ButtonWithCaption(scene, std::string(widget_names::kOfflineIncomeCloseButton),
                                       box, {60.0f, 60.0f}, {350.0f, 130.0f}, "", kGold,
                                       [shown] { SetShown(shown, false); }),
                     kCloseRow);
    // The rewarded money video pays the offer the wallet set: base(360).
    ShowCatalogueRow(ButtonWithCaption(scene, "OfflineIncomeDoubleButton", box, {450.0f, 60.0f},
                                       {350.0f, 130.0f}, "", kGreen,
                                       [shown] {
                                           // Closing comes first and does not depend on ADs, so
                                           // the dialog goes away even when there is no instance.
                                           // The instance is looked up at the press, which lets
                                           // this panel be built before the offers.
                                           SetShown(shown, false);
                                           if (ADs* offers = ADs::_instance.Get()) {
                                               offers->ShowRewardedGetMoney();
                                           }
                                       }),
                     kDoubleRow);
    panel.SetActive(false);
    PlayWhenShown(panel, art::kRewardClip, 0.7f);
}

} // namespace hailstone
