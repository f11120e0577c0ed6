/*
 * Sells rewards for watched videos. Every offer takes the same path: a ShowRewarded method calls
 * Request, the advertising service later reports an outcome to the matching handler, and Rewarded
 * decides whether anything is granted before Celebrate shows the toast and advances the quests.
 * The money amount travels in moneyToAdd, which must be set before the request and is read only
 * when the outcome arrives. The label and the purchase both compute their amount through
 * CurrentMoneyOffer, so they follow the same formula.
 */
#include "offers/ads.hpp"

#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/number_style.hpp"
#include "foundation/play_record.hpp"
#include "foundation/saved_progress.hpp"
#include "foundation/shared/toast.hpp"
#include "foundation/shown.hpp"
#include "playfield/game_manager.hpp"

#include <cmath>
#include <stdexcept>

namespace hailstone {

namespace {

// The least a money offer pays, whatever the formula gives.
constexpr int32_t kMoneyOfferFloor = 3500;
constexpr int32_t kMoneyOfferFactor = 8;

// The fire rate as the whole number that enters the formula; a stored value could make it
// anything, so it is held where a Decimal can take it.
Decimal WholeFireRate(float fireRate) {
    // NaN and the infinities have no whole number; as 0 they bring the offer down to its floor.
    if (!std::isfinite(fireRate)) {
        return Decimal(0);
    }
    // The bounds lie just inside the range of int64_t, because casting a float beyond it is
    // undefined. The cast drops the fraction: 2.9 becomes 2.
    const float held = std::fmax(-9.0e18f, std::fmin(fireRate, 9.0e18f));
    return Decimal(static_cast<int64_t>(held));
}

// Keeps the toast from failing on a huge amount: a doubling that overflows shows the limit on the
// same side of zero.
Decimal TwiceOrLargest(const Decimal& amount) {
    try {
        return amount * Decimal(2);
    } catch (const std::overflow_error&) {
        return amount.IsNegative() ? Decimal::MinValue : Decimal::MaxValue;
    }
}

// A catalogue row in the player's language; empty before the catalogue exists.
std::string Message(int32_t row) {
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    return catalogue != nullptr ? catalogue->GetMsg(row) : std::string();
}

} // namespace

Ref<ADs> ADs::_instance;

// The shared part is set up before the instance is published for others to find.
void ADs::OnCreate() {
    shared::ADs::OnCreate();
    _instance = RefTo<ADs>();
}

void ADs::OnStart() {
    StartRoutine(UpdateTexts());
}

// Damage 10, fire rate 2.9 and level 5 give 8 x 10 x 2 x 5 x 5 = 4,000. At level 4 the product is
// 2,560, so the floor of 3,500 is offered.
Decimal ADs::MoneyOffer(const Decimal& ballDamage, float fireRate, int32_t level) {
    const Decimal L(level);
    Decimal product;
    try {
        product =
            (Decimal(kMoneyOfferFactor) * ballDamage * WholeFireRate(fireRate) * L * L).Round();
    } catch (const std::overflow_error&) {
        // The whole chain is a product, so its sign is known without computing it.
        const bool negative = ballDamage.IsNegative() != (fireRate < 0);
        product = negative ? Decimal::MinValue : Decimal::MaxValue;
    }
    // Also lifts zero and negative products, including one held at MinValue, to the floor.
    return DMax(Decimal(kMoneyOfferFloor), product);
}

// A missing wallet or level bar counts as zeros, which leaves the floor.
Decimal ADs::CurrentMoneyOffer() {
    const Statistics* wallet = Statistics::_instance.Get();
    const LevelBar* levelBar = LevelBar::_instance.Get();
    return MoneyOffer(wallet != nullptr ? wallet->ballDamage : Decimal(0),
                      wallet != nullptr ? wallet->fireRate : 0.0f,
                      levelBar != nullptr ? levelBar->level : 0);
}

void ADs::BuyMoneyByAd() {
    // Fixed before the video is asked for, so changes to damage or level while it plays do not
    // alter this payment.
    moneyToAdd = CurrentMoneyOffer();
    ShowRewardedGetMoney();
}

void ADs::ShowRewardedGetMoney() {
    Request(kMoneyEvent, &ADs::HandleMoneyResult);
}

void ADs::ShowRewardedBoost() {
    Request(kBoostEvent, &ADs::HandleBoostResult);
}

void ADs::ShowRewardedTap() {
    Request(kTapEvent, &ADs::HandleTapResult);
}

void ADs::Request(std::string_view event, void (ADs::*handler)(AdOutcome)) {
    Scene& scene = GetScene();
    // Recorded before the service is checked, so a request counts even when no video can be shown.
    scene.analytics.Record(event);
    if (!scene.ads) {
        return; // no service: no video, so nothing is granted
    }
    // The outcome may come after this object is gone; the callback therefore holds a Ref and drops
    // the outcome if it is empty.
    scene.ads->Show(kPlacement, [self = RefTo<ADs>(), handler](AdOutcome outcome) {
        if (ADs* offers = self.Get()) {
            (offers->*handler)(outcome);
        }
    });
}

// More than a test: a finished video is logged and counted here, so call it just once per outcome.
bool ADs::Rewarded(AdOutcome outcome) {
    if (outcome != AdOutcome::Finished) {
        return false;
    }
    Log::Debug(kRewardLogLine);
    PlayRecord::CountVideoWatched();
    return true;
}

void ADs::Celebrate(const std::string& toast) {
    if (shared::Toast* notices = shared::Toast::instance.Get()) {
        notices->ShowMessage(toast, kToastSeconds);
    }
    // Advances even in a scene without a toast to show.
    AdvanceQuests(Type::useBoosters, 1);
}

void ADs::HandleMoneyResult(AdOutcome outcome) {
    if (!Rewarded(outcome)) {
        return;
    }
    if (Statistics* wallet = Statistics::_instance.Get()) {
        wallet->AddMoney(moneyToAdd);
        // The delayed save comes only every 10 s; a paid video must survive closing the game.
        Preferences& store = GetScene().preferences;
        WriteTogether(store, [&] { StoreMoney(store, wallet->money); });
    }
    Celebrate(ShowNumber(TwiceOrLargest(moneyToAdd)) + Message(kToastCollectedRow));
}

void ADs::HandleBoostResult(AdOutcome outcome) {
    StartBoost(outcome, &shared::GameManager::boostTime, kBoostSeconds, kToastBoostRow);
}

void ADs::HandleTapResult(AdOutcome outcome) {
    StartBoost(outcome, &shared::GameManager::tapBoostTime, kTapBoostSeconds, kToastTapBoostRow);
}

// The member pointer picks which of the two timers is set, so both boosts share one path.
void ADs::StartBoost(AdOutcome outcome, float shared::GameManager::*timer, float seconds,
                     int32_t toastRow) {
    if (!Rewarded(outcome)) {
        return;
    }
    if (GameManager* director = GameManager::_instance.Get()) {
        director->*timer = seconds;
    }
    Celebrate(Message(toastRow));
}

void ADs::ShowMoneyOffer() {
    ShowText(adMoneyText, ShowNumber(CurrentMoneyOffer()));
}

Routine ADs::UpdateTexts() {
    while (true) {
        // Polled, as the loop is not told when the wallet or level changes.
        ShowMoneyOffer();
        co_await WaitSeconds{kLabelRefreshSeconds};
    }
}

} // namespace hailstone
