#include "economy/statistics.hpp"

#include "economy/level_bar.hpp"
#include "economy/upgrade_tracks.hpp"
#include "engine/core/color.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_progress.hpp"
#include "foundation/saved_values.hpp"
#include "foundation/shown.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace hailstone {

namespace {

// A float with at most seven significant digits and no trailing zeros: 6.7, 2, 13.5.
std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

// Money in full with "." between groups of three characters counted from the right, written in
// one pass: the money labels are made again at every block hit.
std::string GroupedMoneyText(const std::string& moneyString) {
    const size_t n = moneyString.size();
    std::string grouped;
    grouped.reserve(n + n / 3);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            grouped.push_back('.');
        }
        grouped.push_back(moneyString[i]);
    }
    return grouped;
}

// The level label of a value label: the first text below the value label's own object, depth
// first in child order.
Ref<UiText> LevelLabelOf(const Ref<UiText>& valueLabel) {
    UiText* value = valueLabel.Get();
    if (value == nullptr) {
        return {};
    }
    for (const Ref<GameObject>& child : value->Object().Children()) {
        if (GameObject* object = child.Get()) {
            if (UiText* found = object->GetComponentInChildren<UiText>(true)) {
                return found->RefTo<UiText>();
            }
        }
    }
    return {};
}

// What the price label of a track shows: the price of the next level, or "MAX" at the top level.
struct PriceShown {
    const Ref<UiText>& label;
    const Decimal& price;
    bool max;
};

// What the value label and its level label show: "MAX" replaces the level where a track says so.
struct ValueShown {
    const Ref<UiText>& label;
    std::string text;
    int32_t level;
    bool levelShowsMax;
};

// A value with the one a purchase gives: "10 → 11"; the value alone at the top level.
std::string WithNext(const std::string& now, const std::string& next, bool top) {
    return top ? now : now + " \u2192 " + next;
}

void ShowTrack(const PriceShown& price, const ValueShown& value) {
    ShowText(price.label, price.max ? LabelText("upgrades.max") : ShowNumber(price.price));
    ShowText(value.label, value.text);
    ShowText(LevelLabelOf(value.label),
             value.levelShowsMax
                 ? LabelText("upgrades.max")
                 : FillIn(LabelText("upgrades.level"), {std::to_string(value.level)}));
}

// The button image tinted for a track: on the price label's object or its nearest ancestor.
void Tint(const Ref<UiText>& priceLabel, bool tooExpensive) {
    UiText* label = priceLabel.Get();
    if (label == nullptr) {
        return;
    }
    if (UiImage* image = label->Object().GetComponentInParent<UiImage>(true)) {
        image->color = tooExpensive ? Statistics::kTooExpensiveTint : Statistics::kAffordableTint;
    }
}

// The price of a level far beyond anything bought in play (a stored level brought in from
// outside) may not fit a Decimal; it is held at the largest, so the track is still refreshed.
template <class Compute>
Decimal PriceOrLargest(Compute compute) {
    try {
        return compute();
    } catch (const std::overflow_error&) {
        return Decimal::MaxValue;
    }
}

} // namespace

Ref<Statistics> Statistics::_instance;

void Statistics::OnCreate() {
    _instance = RefTo<Statistics>();
}

void Statistics::OnStart() {
    LoadPrefs();
    AddMoney(Decimal(0));
    for (const UpgradeTrack& track : kUpgradeTracks) {
        (this->*track.refresh)();
    }
    StartRoutine(DelayedSave());
    StartRoutine(GetDay());
    StartRoutine(UpgradeButtonDisableRoutine());
    StartRoutine(SaveQuestProgression());
}

// Before the first frame nothing is loaded yet, and storing would overwrite the saved progress.
void Statistics::OnApplicationPause(bool paused) {
    if (paused && Started()) {
        SaveMoneyAndBlocksNow();
    }
}

void Statistics::OnApplicationQuit() {
    if (Started()) {
        SaveMoneyAndBlocksNow();
    }
}

// The level and the six track levels are written at once when they change; written again here
// (a write of an unchanged value costs nothing), a write the store refused then is retried.
void Statistics::SaveMoneyAndBlocksNow() {
    Preferences& store = GetScene().preferences;
    const LevelBar* levelBar = LevelBar::_instance.Get();
    WriteTogether(store, [&] {
        StoreMoney(store, money);
        store.SetInt(saved_keys::kMaxBallNum, maxBallNumLevel);
        store.SetInt(saved_keys::kBallDamage, damageLevel);
        store.SetInt(saved_keys::kTapDamage, tapDamageLevel);
        store.SetInt(saved_keys::kBallSpeed, ballSpeedLevel);
        store.SetInt(saved_keys::kOffline, offlineLevel);
        store.SetInt(saved_keys::kFireRate, fireRateLevel);
        if (levelBar != nullptr && levelBar->Started()) {
            store.SetInt(saved_keys::kDestroyedBlocks, levelBar->destroyedBlocks);
            store.SetInt(CURRENT_LEVEL, levelBar->level);
        }
    });
}

void Statistics::AddMoney(const Decimal& m) {
    AddMoney(m, 1);
}

void Statistics::AddOfflineMoney(const Decimal& m) {
    LifetimeStats::Add(StatAmount::MoneyOffline, m);
    Credit(m);
}

void Statistics::AddMoney(const Decimal& m, int times) {
    for (int i = 0; i < times; ++i) {
        // Money earned in play; what is spent is not.
        LifetimeStats::Add(StatAmount::MoneyOnline, m);
        Receive(m);
    }
    ShowMoney();
}

void Statistics::Credit(const Decimal& m) {
    Receive(m);
    ShowMoney();
}

void Statistics::Receive(const Decimal& m) {
    try {
        money = money + m;
    } catch (const std::overflow_error&) {
        // Only money brought in from outside comes this close to the largest amount; holding it
        // there lets the hit or the level-up that pays go on instead of failing half way.
        money = m.IsNegative() ? Decimal::MinValue : Decimal::MaxValue;
    }
}

void Statistics::ShowMoney() {
    moneyString = money.ToString();
    ShowText(moneyText, GroupedMoneyText(moneyString));
    ShowText(moneySuffixText, ShowNumber(money));
}

bool Statistics::Buy(const UpgradeTrack& track) {
    const Decimal& price = this->*track.price;
    int32_t& level = this->*track.level;
    if (!(money >= price) || level >= track.topLevel) {
        return false;
    }
    AddMoney(-price);
    level += 1;
    (this->*track.refresh)();
    // The level and the money paid for it reach the store together, so a game closed right after
    // a purchase never keeps the level and the money both.
    Preferences& store = GetScene().preferences;
    WriteTogether(store, [&] {
        store.SetInt(track.key, level);
        StoreMoney(store, money);
    });
    return true;
}

void Statistics::UpgradeMaxBallNum() {
    Buy(upgrade_tracks::kMaxBallNum);
}

void Statistics::UpgradeBallDamage() {
    Buy(upgrade_tracks::kBallDamage);
}

void Statistics::UpgradeTapDamage() {
    Buy(upgrade_tracks::kTapDamage);
}

void Statistics::UpgradeBallSpeed() {
    Buy(upgrade_tracks::kBallSpeed);
}

void Statistics::UpgradeOfflineIncome() {
    Buy(upgrade_tracks::kOfflineIncome);
}

void Statistics::UpgradeFireRate() {
    Buy(upgrade_tracks::kFireRate);
}

void Statistics::SetMaxBallNum() {
    const int32_t L = maxBallNumLevel;
    priceBallNum = PriceOrLargest(
        [&] { return basePriceMaxBallNum * DecPow(Decimal(L + 1), 3) / Decimal(2); });
    maxBallNum = L + 10;
    ShowTrack({maxBallPrice, priceBallNum, L == kMaxBallNumTopLevel},
              {maxBallPieces,
               WithNext(std::to_string(maxBallNum), std::to_string(maxBallNum + 1),
                        L == kMaxBallNumTopLevel),
               L, false});
}

void Statistics::SetBallDamage() {
    const int32_t L = damageLevel;
    priceBallDamage =
        PriceOrLargest([&] { return basePriceBallDamage * DecPow(Decimal(L + 1), 3); });
    ballDamage = Decimal(BallDamageAt(L));
    ShowTrack({ballDamagePrice, priceBallDamage, false},
              {ballDamagePieces,
               WithNext(ballDamage.ToString(), std::to_string(BallDamageAt(L + 1)), false), L,
               false});
}

void Statistics::SetTapDamage() {
    const int32_t L = tapDamageLevel;
    priceTapDamage = PriceOrLargest([&] {
        const Decimal a = basePriceTapDamage * DecPow(Decimal(L + 1), 2);
        Decimal price = a + (basePriceTapDamage / Decimal(2)) * DecPow(Decimal(L), 2);
        if (L > 10) {
            price = price + basePriceTapDamage * DecPow(Decimal(L + 1), 2);
        }
        return price;
    });
    tapDamage = Decimal(L + L / 4 + 1);
    ShowTrack({tapDamagePrice, priceTapDamage, false},
              {tapDamagePieces,
               WithNext(tapDamage.ToString(), std::to_string((L + 1) + (L + 1) / 4 + 1), false), L,
               false});
}

void Statistics::SetBallSpeed() {
    const int32_t L = ballSpeedLevel;
    priceBallSpeed = PriceOrLargest([&] { return basePriceBallSpeed * DecPow(Decimal(L + 1), 4); });
    // Single precision, one step at a time.
    const float levelAsFloat = static_cast<float>(L);
    const float fifth = levelAsFloat / 5.0f;
    ballSpeed = fifth + 6.5f;
    ShowTrack(
        {ballSpeedPrice, priceBallSpeed, L == kBallSpeedTopLevel},
        {ballSpeedPieces,
         FillIn(LabelText("upgrades.ballSpeed"),
                {WithNext(FloatText(ballSpeed), FloatText(static_cast<float>(L + 1) / 5.0f + 6.5f),
                          L == kBallSpeedTopLevel)}),
         L, false});
}

void Statistics::SetOfflineIncome() {
    const int32_t L = offlineLevel;
    priceOfflineEarning =
        PriceOrLargest([&] { return basePriceOfflinePercent * DecPow(Decimal(L + 1), 6); });
    offlinePercent = 5 * L;
    // At the top level the level label says so; the price label keeps its price.
    ShowTrack({offlinePrice, priceOfflineEarning, false},
              {offlinePercentText,
               WithNext(std::to_string(offlinePercent) + "%", std::to_string(5 * (L + 1)) + "%",
                        L == kOfflineTopLevel),
               L, L == kOfflineTopLevel});
}

void Statistics::SetFireRate() {
    const int32_t L = fireRateLevel;
    priceFireRate = PriceOrLargest([&] { return basePriceFireRate * DecPow(Decimal(L + 1), 4); });
    // Single precision, one step at a time.
    const float levelAsFloat = static_cast<float>(L);
    const float half = levelAsFloat * 0.5f;
    fireRate = half + 2.0f;
    ShowTrack(
        {fireRatePrice, priceFireRate, L == kFireRateTopLevel},
        {fireRatePieces,
         FillIn(LabelText("upgrades.fireRate"),
                {WithNext(FloatText(fireRate), FloatText(static_cast<float>(L + 1) * 0.5f + 2.0f),
                          L == kFireRateTopLevel)}),
         L, false});
}

void Statistics::LoadPrefs() {
    const Preferences& store = GetScene().preferences;
    money = LoadSavedMoney(store);
    for (const UpgradeTrack& track : kUpgradeTracks) {
        this->*track.level = LoadSavedInt(store, track.key);
    }
}

void Statistics::TapDamageBoost() {
    tapDamageLevel = 20;
    GetScene().preferences.SetInt(saved_keys::kTapDamage, tapDamageLevel);
    SetTapDamage();
}

void Statistics::SetBlockSpeed(const Slider& s) {
    const float t = std::clamp(s.Value(), 0.0f, 1.0f);
    const float span = 0.6f - 0.2f;
    const float offset = span * t;
    blockSpeed = 0.2f + offset;
}

void Statistics::UpgradeButtonDisableCheck() {
    GameObject* holder = upgradeHolder.Get();
    if (holder == nullptr || !holder->ActiveSelf()) {
        return;
    }
    for (const UpgradeTrack& track : kUpgradeTracks) {
        Tint(this->*track.priceLabel, this->*track.price > money);
    }
}

Routine Statistics::DelayedSave() {
    for (;;) {
        co_await WaitSeconds{10.0f};
        Log::Debug("DELAYED SAVE");
        SaveMoneyAndBlocksNow();
    }
}

Routine Statistics::UpgradeButtonDisableRoutine() {
    for (;;) {
        UpgradeButtonDisableCheck();
        co_await WaitSeconds{0.5f};
    }
}

Routine Statistics::SaveQuestProgression() {
    co_await WaitSeconds{0.5f};
    for (const Ref<Level>& entry : levels) {
        if (Level* quest = entry.Get()) {
            quest->Setup();
        }
    }
    co_await WaitSeconds{1.0f};
    for (;;) {
        Preferences& store = GetScene().preferences;
        // One hand-off to the store for all the quests, not one for each that moved.
        WriteTogether(store, [&] {
            for (const Ref<Level>& entry : levels) {
                if (const Level* quest = entry.Get()) {
                    store.SetInt(Level::ProgressionKey(quest->id), quest->progression);
                }
            }
        });
        co_await WaitSeconds{7.0f};
    }
}

int32_t Statistics::BallDamageAt(int32_t L) {
    return (L / 100) * 110 + (L / 60) * 45 + (L / 4) * 2 + (L / 8) * 3 + 3 * L - (L % 30) -
           (L % 15) + 1;
}

} // namespace hailstone
