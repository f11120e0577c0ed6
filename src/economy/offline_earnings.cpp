// The offline earnings: at each start the wallet asks a web server for the time and pays for the
// minutes since the last measured start.
#include "economy/level_bar.hpp"
#include "economy/offline_panel.hpp"
#include "economy/statistics.hpp"
#include "engine/core/log.hpp"
#include "engine/core/utc_time.hpp"
#include "engine/scene.hpp"
#include "engine/services/http_client.hpp"
#include "engine/services/http_date.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_progress.hpp"
#include "foundation/shared/ads.hpp"
#include "foundation/shown.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace hailstone {

namespace {

// Well known, always reachable, and every answer carries a "Date" header.
constexpr std::string_view kDefaultTimeServer = "https://www.google.com/";

// The payment covers at most 12 hours; the rewarded offer half of that.
constexpr int64_t kPaidMinutesCap = 720;
constexpr int64_t kOfferMinutesCap = 360;
// A shorter absence pays nothing and leaves the stored time as it is, so short restarts add up.
constexpr int64_t kLeastSecondsAway = 180;

std::string TimeServerUrl(const Preferences& store) {
    if (!store.HasKey(saved_keys::kTimeServer)) {
        return std::string(kDefaultTimeServer);
    }
    std::string stored = store.GetString(saved_keys::kTimeServer);
    if (const auto refusal = UrlRefusal(stored)) {
        Log::Error(std::string(saved_keys::kTimeServer) + " \"" + Log::Excerpt(stored) +
                   "\" is refused (" + *refusal + "); using " + std::string(kDefaultTimeServer));
        return std::string(kDefaultTimeServer);
    }
    return stored;
}

// N(min(M, cap) x ballDamage x F x L x P / 40), halves to the even neighbour.
Decimal OfflineAmount(const Statistics& wallet, int64_t minutes, int64_t cap) {
    const LevelBar* levelBar = LevelBar::_instance.Get();
    const int32_t level = levelBar != nullptr ? levelBar->level : 0;
    const auto wholeFireRate = static_cast<int32_t>(wallet.fireRate);
    const Decimal counted = DMin(Decimal(minutes), Decimal(cap));
    return (counted * wallet.ballDamage * Decimal(wholeFireRate) * Decimal(level) *
            Decimal(wallet.offlinePercent) / Decimal(40))
        .Round();
}

// Steps after the server's time is known: measure from the stored time, pay, and remember now.
void PayForTimeAway(Statistics& wallet, int64_t now) {
    Preferences& store = wallet.GetScene().preferences;
    const std::string nowText = FormatIso8601Utc(now);
    if (!store.HasKey(saved_keys::kOldLoginTime) || wallet.offlinePercent == 0) {
        Log::Debug(std::string("no offline earnings at this start: ") +
                   (wallet.offlinePercent == 0 ? "the offline earnings are not bought yet"
                                               : "the first measured start") +
                   "; measuring from " + nowText);
        store.SetString(saved_keys::kOldLoginTime, nowText);
        return;
    }
    const std::string storedText = store.GetString(saved_keys::kOldLoginTime);
    const std::optional<int64_t> stored = ParseIso8601Utc(storedText);
    if (!stored) {
        // Left alone it would end every later start here; replacing it costs one start's pay.
        Log::Error(std::string(saved_keys::kOldLoginTime) + " \"" + Log::Excerpt(storedText) +
                   "\" is not a time such as 2026-12-23T16:11:22Z; replaced by the server's time " +
                   nowText + ", and nothing is paid at this start");
        store.SetString(saved_keys::kOldLoginTime, nowText);
        return;
    }
    const int64_t secondsAway = now - *stored;
    if (-secondsAway > kPaidMinutesCap * 60) {
        // A time further ahead of the server's than the longest absence paid can only come from a
        // wrong answer once stored; left alone it would end every later start here, silently.
        Log::Error(std::string(saved_keys::kOldLoginTime) + " " + storedText +
                   " lies ahead of the server's time " + nowText + " by more than " +
                   std::to_string(kPaidMinutesCap / 60) +
                   " hours; replaced by the server's time, and nothing is paid at this start");
        store.SetString(saved_keys::kOldLoginTime, nowText);
        return;
    }
    if (secondsAway < kLeastSecondsAway) {
        Log::Debug("no offline earnings at this start: " + std::to_string(secondsAway) +
                   " seconds since the measured start at " + storedText + ", less than " +
                   std::to_string(kLeastSecondsAway) + "; the stored time stays");
        return;
    }
    const int64_t minutesAway = secondsAway / 60;

    UiText* amountText = wallet.offlineIncomeText.Get();
    GameObject* panel = nullptr;
    if (amountText != nullptr) {
        if (GameObject* box = amountText->Object().Parent().Get()) {
            panel = box->Parent().Get();
        }
    }
    if (panel != nullptr) {
        panel->SetActive(true);
    }
    const Decimal amount = OfflineAmount(wallet, minutesAway, kPaidMinutesCap);
    wallet.AddOfflineMoney(amount * Decimal(2));
    LifetimeStats::Add(StatCount::SecondsAway, std::min(minutesAway, kPaidMinutesCap) * 60);
    ShowText(wallet.offlineIncomeText, ShowNumber(amount));
    if (panel != nullptr) {
        if (auto* account = panel->GetComponent<OfflinePanel>()) {
            account->Show(minutesAway, std::min(minutesAway, kPaidMinutesCap),
                          minutesAway >= kPaidMinutesCap);
        }
    }
    Log::Debug("OFFLINE REWARD " + std::to_string(minutesAway));
    // The payment reaches the store with the time it was measured to: a game closed before the
    // next periodic save neither loses it nor is paid for the same time twice.
    WriteTogether(store, [&] {
        store.SetString(saved_keys::kOldLoginTime, nowText);
        StoreMoney(store, wallet.money);
    });
    if (shared::ADs* offers = shared::ADs::_instance.Get()) {
        offers->moneyToAdd = OfflineAmount(wallet, minutesAway, kOfferMinutesCap);
    }
}

} // namespace

Routine Statistics::GetDay() {
    HttpExchange exchange = GetScene().http.GetRoot(TimeServerUrl(GetScene().preferences));
    while (!exchange.Poll()) {
        co_await WaitNextFrame{};
    }
    const HttpAnswer answer = exchange.Answer();
    co_await WaitSeconds{2.0f};

    if (!answer.ok) {
        Log::Debug("no offline earnings at this start: " + Log::Excerpt(answer.failure));
        co_return;
    }
    const std::optional<int64_t> now = answer.date ? ParseHttpDate(*answer.date) : std::nullopt;
    if (!now) {
        Log::Debug("no offline earnings at this start: the time server's Date header " +
                   (answer.date ? "\"" + Log::Excerpt(*answer.date) + "\" is not an HTTP date"
                                : "is missing"));
        co_return;
    }
    PayForTimeAway(*this, *now);
}

} // namespace hailstone
