// The wallet and the upgrade shop: the player's money, the six upgrade tracks with their prices
// and values, and the routines that save and refresh them.
#pragma once

#include "economy/level.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/decimal.hpp"
#include "foundation/saved_keys.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace hailstone {

struct UpgradeTrack;

// Money changes only through AddMoney (after loading); every other part reads the track values
// (maxBallNum, ballDamage, tapDamage, ballSpeed, offlinePercent, fireRate) and blockSpeed directly.
class Statistics : public Component {
public:
    // The one wallet of the game; empty until its object is created.
    static Ref<Statistics> _instance;

    Decimal money;
    Ref<UiText> moneyText;          // money in full, "." between groups of three digits
    Ref<UiText> moneySuffixText;    // money in suffix form
    std::string moneyString;        // general text form of money as last shown
    std::vector<Ref<Level>> levels; // the quest entries
    Ref<GameObject> upgradeHolder;  // the upgrade panel; buttons are tinted only while it is on

    int32_t maxBallNum = 0;
    int32_t maxBallNumLevel = 0;
    Decimal basePriceMaxBallNum = 60;
    Decimal priceBallNum;
    Ref<UiText> maxBallPrice;
    Ref<UiText> maxBallPieces;

    int32_t damageLevel = 0;
    Decimal ballDamage;
    Decimal basePriceBallDamage = 150;
    Decimal priceBallDamage;
    Ref<UiText> ballDamagePrice;
    Ref<UiText> ballDamagePieces;

    int32_t tapDamageLevel = 0;
    Decimal tapDamage;
    Decimal basePriceTapDamage = 50;
    Decimal priceTapDamage;
    Ref<UiText> tapDamagePrice;
    Ref<UiText> tapDamagePieces;

    float ballSpeed = 0.0f; // world units per second
    int32_t ballSpeedLevel = 0;
    Decimal basePriceBallSpeed = 500;
    Decimal priceBallSpeed;
    Ref<UiText> ballSpeedPrice;
    Ref<UiText> ballSpeedPieces;

    int32_t offlinePercent = 0;
    int32_t offlineLevel = 0;
    Ref<UiText> offlinePrice;
    Ref<UiText> offlinePercentText;
    Decimal basePriceOfflinePercent = 750;
    Decimal priceOfflineEarning;

    float fireRate = 0.0f; // shots per second
    int32_t fireRateLevel = 0;
    Decimal basePriceFireRate = 50;
    Decimal priceFireRate;
    Ref<UiText> fireRatePrice;
    Ref<UiText> fireRatePieces;

    Ref<UiText> offlineIncomeText; // written by the offline earnings
    float blockSpeed = 0.25f;      // descent speed of wave groups, world units per second

    // The tint of a buy button whose price the money covers (the interface's gold), and of one
    // whose price it does not.
    static constexpr Color kAffordableTint{240.0f / 255.0f, 207.0f / 255.0f, 34.0f / 255.0f, 1.0f};
    static constexpr Color kTooExpensiveTint{0.5f, 0.5f, 0.5f, 1.0f};

    // The highest level of the capped tracks; a track at its highest level is not bought further.
    static constexpr int32_t kMaxBallNumTopLevel = saved_ranges::kMaxBallNumTopLevel;
    static constexpr int32_t kBallSpeedTopLevel = saved_ranges::kBallSpeedTopLevel;
    static constexpr int32_t kOfflineTopLevel = saved_ranges::kOfflineTopLevel;
    static constexpr int32_t kFireRateTopLevel = saved_ranges::kFireRateTopLevel;

    void OnCreate() override;
    void OnStart() override;
    // Money and the block count are kept when the game goes to the background or is closed, so a
    // purchase or a level-up never leaves the store out of step with the money spent or earned.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Adds m unchanged (negative to pay) and refreshes both money labels. A sum beyond the
    // largest Decimal stays at the largest. What it adds counts as money earned in play.
    void AddMoney(const Decimal& m);
    // AddMoney `times` times over, one addition after another, with the labels refreshed once at
    // the end: a block pays each hit twice, and only the last text would ever be seen.
    void AddMoney(const Decimal& m, int times);
    // The same for the pay for time away, which counts as money earned offline.
    void AddOfflineMoney(const Decimal& m);

    // Each buys one level of its track when money covers the price and the track is below its
    // highest level; otherwise nothing at all happens.
    void UpgradeMaxBallNum();
    void UpgradeBallDamage();
    void UpgradeTapDamage();
    void UpgradeBallSpeed();
    void UpgradeOfflineIncome();
    void UpgradeFireRate();

    // Each recomputes the price of the next level, the value and the labels of one track from
    // its current level.
    void SetMaxBallNum();
    void SetBallDamage();
    void SetTapDamage();
    void SetBallSpeed();
    void SetOfflineIncome();
    void SetFireRate();

    // Reads money and the six levels from the store; absent keys read as 0.
    void LoadPrefs();
    // Sets the tap-damage level to 20, whatever it was, and stores it at once.
    void TapDamageBoost();
    // blockSpeed := 0.2 .. 0.6 by the slider's value clamped to 0 .. 1.
    void SetBlockSpeed(const Slider& s);
    // Tints each buy button gold when money covers its price, grey otherwise; only while the
    // upgrade panel is switched on.
    void UpgradeButtonDisableCheck();

    // The four routines started before the first frame, in this order.
    Routine DelayedSave(); // money and the block count every 10 seconds of game time
    Routine GetDay();      // offline earnings (offline_earnings.cpp)
    Routine UpgradeButtonDisableRoutine(); // the tint, every 0.5 seconds of game time
    Routine SaveQuestProgression();        // quest set-up and periodic save

    // Stores money and the block count at once, as the delayed save does.
    void SaveMoneyAndBlocksNow();

    // The value of the ball-damage track at level L.
    static int32_t BallDamageAt(int32_t L);

    static std::string GetSuffix(const Decimal& num) { return hailstone::GetSuffix(num); }
    static Decimal DecPow(const Decimal& num, int32_t p) { return hailstone::DecPow(num, p); }
    static Decimal DMin(const Decimal& d1, const Decimal& d2) { return hailstone::DMin(d1, d2); }
    static Decimal DMax(const Decimal& d1, const Decimal& d2) { return hailstone::DMax(d1, d2); }

private:
    void Credit(const Decimal& m);
    void Receive(const Decimal& m);
    void ShowMoney();

    // Buys one level of a track below its highest level: pays, raises the level, refreshes the
    // track and stores the level with the money left.
    bool Buy(const UpgradeTrack& track);
};

} // namespace hailstone
