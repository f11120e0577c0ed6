/*
 * Checks the wallet that Statistics keeps: its money, six upgrade tracks, block speed, and what
 * reaches the preferences store. A typical test builds an EconomyScene, fills the store if it
 * needs earlier progress, and runs one frame so that the wallet loads itself. It then adds money,
 * presses buttons or lets game time pass, and compares the fields, the on-screen texts and the
 * stored keys. That order matters, because stored values are read at the start and a key set later
 * would not be loaded. The track table lets the same checks run over different upgrades through
 * member pointers.
 */
#include "economy/economy_scene_fixture.hpp"
#include "economy/statistics.hpp"
#include "engine/core/color.hpp"
#include "engine/log_capture.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/saved_keys.hpp"
#include "scene/shell_scene.hpp"
#include "support/temp_folder.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EconomyScene;
using testing_support::TempFolder;

// How one track appears in the scene and in the wallet.
struct Track {
    // The scene tests build object names from this prefix, so "FireRate" leads to "FireRateValue",
    // "FireRateLevel" and "BuyFireRateButton".
    std::string name; // prefix of its widgets: "<name>Value", "<name>Level", "Buy<name>Button"
    // A pointer to member names a field without naming a wallet, so one table serves each new
    // scene. It is read as wallet.*track.level, where the dot in track.level binds first.
    int32_t Statistics::*level;
    Decimal Statistics::*price;
    // Recomputes the track from its level, giving the value, the next price and the three texts. A
    // test that writes the level field directly has to call it before checking them.
    void (Statistics::*refresh)();
    // Store key of the level. It can't be derived from the name by upper-casing it: OfflineIncome
    // is kept under "OFFLINE".
    std::string key;
};

// The table is a function-local static, built on the first call and alive until the program ends,
// so references to its entries stay valid between tests.
const std::vector<Track>& Tracks() {
    static const std::vector<Track> tracks{
        {"MaxBallNum", &Statistics::maxBallNumLevel, &Statistics::priceBallNum,
         &Statistics::SetMaxBallNum, "MAXBALLNUM"},
        {"BallDamage", &Statistics::damageLevel, &Statistics::priceBallDamage,
         &Statistics::SetBallDamage, "BALLDAMAGE"},
        {"TapDamage", &Statistics::tapDamageLevel, &Statistics::priceTapDamage,
         &Statistics::SetTapDamage, "TAPDAMAGE"},
        {"BallSpeed", &Statistics::ballSpeedLevel, &Statistics::priceBallSpeed,
         &Statistics::SetBallSpeed, "BALLSPEED"},
        {"OfflineIncome", &Statistics::offlineLevel, &Statistics::priceOfflineEarning,
         &Statistics::SetOfflineIncome, "OFFLINE"},
        {"FireRate", &Statistics::fireRateLevel, &Statistics::priceFireRate,
         &Statistics::SetFireRate, "FIRERATE"},
    };
    return tracks;
}

// Returns a reference into the shared table, so callers may hold it for as long as they like. The
// search is linear and matches the name exactly, including case.
const Track& TrackNamed(const std::string& name) {
    for (const Track& track : Tracks()) {
        if (track.name == name) {
            return track;
        }
    }
    // A mistyped name in a case list ends up here and fails the test, instead of letting it go on
    // with a wrong track.
    throw std::logic_error("no track " + name);
}

// The values the rest of the game reads from the wallet.
struct TrackValues {
    // Callers fill this struct by position, as in {10, Decimal(1), Decimal(1), 6.5f, 0, 2.0f}.
    // Ball damage and tap damage have the same type, so swapping them or reordering the fields
    // would still compile.
    int32_t maxBallNum;
    Decimal ballDamage;
    Decimal tapDamage;
    float ballSpeed;
    int32_t offlinePercent;
    float fireRate;
};

// Compares floats with a tolerance, since a speed such as 6.5 + 2 * 0.2 need not come out as
// exactly the literal 6.9f. The other values must match exactly. A mismatch doesn't stop the
// remaining comparisons.
void ExpectValues(const Statistics& wallet, const TrackValues& expected) {
    EXPECT_EQ(wallet.maxBallNum, expected.maxBallNum);
    EXPECT_EQ(wallet.ballDamage, expected.ballDamage);
    EXPECT_EQ(wallet.tapDamage, expected.tapDamage);
    EXPECT_FLOAT_EQ(wallet.ballSpeed, expected.ballSpeed);
    EXPECT_EQ(wallet.offlinePercent, expected.offlinePercent);
    EXPECT_FLOAT_EQ(wallet.fireRate, expected.fireRate);
}

// Reads the caption on the buy button, which can differ from the price field: it shows a shortened
// number, or "MAX" for some tracks at the top.
std::string PriceLabel(EconomyScene& game, const Track& track) {
    return game.TextOf("Buy" + track.name + "ButtonCaption");
}

TEST(StatisticsTest, EmptyStoreStartsWithNoMoneyAndEveryTrackAtLevelZero) {
    EconomyScene game;
    // The first frame runs the wallet's start, which loads the store and fills the texts. With an
    // empty store each level falls back to 0.
    game.Frames(1);
    Statistics& wallet = game.Wallet();

    EXPECT_EQ(wallet.money, Decimal(0));
    EXPECT_EQ(game.TextOf("MoneyText"), "0");
    ExpectValues(wallet, {10, Decimal(1), Decimal(1), 6.5f, 0, 2.0f});
    // 0.25 has an exact binary form, so an exact comparison is enough here.
    EXPECT_EQ(wallet.blockSpeed, 0.25f);

    struct Shown {
        std::string track, price, value;
    };
    // The prices are those of the first purchase, and the value text shows the step it would
    // bring. Fire rate at level 0 is 2, and level 1 gives 2.5, hence "2 → 2.5 /sec".
    for (const Shown& expected : std::vector<Shown>{{"MaxBallNum", "30", "10 → 11"},
                                                    {"BallDamage", "150", "1 → 2"},
                                                    {"TapDamage", "50", "1 → 2"},
                                                    {"BallSpeed", "500", "6.5 → 6.7 m/s"},
                                                    {"OfflineIncome", "750", "0% → 5%"},
                                                    {"FireRate", "50", "2 → 2.5 /sec"}}) {
        SCOPED_TRACE(expected.track);
        const Track& track = TrackNamed(expected.track);
        EXPECT_EQ(wallet.*track.price, Decimal::Parse(expected.price));
        EXPECT_EQ(PriceLabel(game, track), expected.price);
        EXPECT_EQ(game.TextOf(track.name + "Value"), expected.value);
        EXPECT_EQ(game.TextOf(track.name + "Level"), "0 lv");
    }
}

TEST(StatisticsTest, EachTrackShowsPriceValueAndLevelOfItsLevel) {
    struct Case {
        std::string track;
        int32_t level;
        std::string price;      // the price field of the next level
        std::string priceLabel; // suffix form, or "MAX" at the highest level
        std::string value;
        std::string levelLabel;
    };
    // Prices can be checked by hand. Ball damage costs 150 * (level + 1)³, so level 2 gives 150 *
    // 27 = 4050. Ball speed costs 500 * (level + 1)⁴, so level 1 gives 500 * 16 = 8000. Short
    // labels keep three digits and cut the rest: 12582912000 shows as "12.5B", not "12.6B". At the
    // top the value text loses its arrow. Offline income differs from the other capped tracks,
    // with "MAX" in the level text and the price still on the button.
    const std::vector<Case> cases{
        {"MaxBallNum", 1, "240", "240", "11 → 12", "1 lv"},
        {"MaxBallNum", 2, "810", "810", "12 → 13", "2 lv"},
        {"MaxBallNum", 44, "2733750", "2.73M", "54 → 55", "44 lv"},
        {"MaxBallNum", 45, "2920080", "MAX", "55", "45 lv"},
        {"BallDamage", 1, "1200", "1.20K", "2 → 3", "1 lv"},
        {"BallDamage", 2, "4050", "4.05K", "3 → 4", "2 lv"},
        {"BallDamage", 15, "614400", "614K", "40 → 46", "15 lv"},
        {"TapDamage", 1, "225", "225", "2 → 3", "1 lv"},
        {"TapDamage", 2, "550", "550", "3 → 4", "2 lv"},
        {"TapDamage", 10, "8550", "8.55K", "13 → 14", "10 lv"},
        {"TapDamage", 11, "17425", "17.4K", "14 → 16", "11 lv"},
        {"BallSpeed", 1, "8000", "8.00K", "6.7 → 6.9 m/s", "1 lv"},
        {"BallSpeed", 15, "32768000", "MAX", "9.5 m/s", "15 lv"},
        {"OfflineIncome", 1, "48000", "48.0K", "5% → 10%", "1 lv"},
        {"OfflineIncome", 15, "12582912000", "12.5B", "75%", "MAX"},
        {"FireRate", 1, "800", "800", "2.5 → 3 /sec", "1 lv"},
        {"FireRate", 21, "11712800", "MAX", "12.5 /sec", "21 lv"},
    };
    // One scene serves all the cases, which works because each case sets its level and refreshes
    // its track before reading anything.
    EconomyScene game;
    game.Frames(1);
    Statistics& wallet = game.Wallet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track + " at level " + std::to_string(c.level));
        const Track& track = TrackNamed(c.track);
        // Sets the level directly, without paying. The call below needs its parentheses, because a
        // function call binds tighter than the .* operator.
        wallet.*track.level = c.level;
        (wallet.*track.refresh)();
        EXPECT_EQ(wallet.*track.price, Decimal::Parse(c.price));
        EXPECT_EQ(PriceLabel(game, track), c.priceLabel);
        EXPECT_EQ(game.TextOf(track.name + "Value"), c.value);
        EXPECT_EQ(game.TextOf(track.name + "Level"), c.levelLabel);
    }
}

TEST(StatisticsTest, BallDamageFollowsItsStepwiseFormula) {
    // The pairs sit on both sides of the jumps. Most levels add little, but level 3 to 4 goes from
    // 4 to 7, 7 to 8 from 10 to 16, 14 to 15 from 24 to 40, and 99 to 100 from 409 to 522. An
    // off-by-one in a threshold therefore shows up at once.
    const std::vector<std::pair<int32_t, int32_t>> damageByLevel{
        {0, 1},   {1, 2},    {2, 3},    {3, 4},    {4, 7},    {5, 8},    {6, 9},
        {7, 10},  {8, 16},   {9, 17},   {10, 18},  {14, 24},  {15, 40},  {16, 46},
        {29, 68}, {30, 114}, {59, 184}, {60, 277}, {99, 409}, {100, 522}};
    // BallDamageAt is static and depends on the level alone, so no scene is needed.
    for (const auto& [level, damage] : damageByLevel) {
        EXPECT_EQ(Statistics::BallDamageAt(level), damage) << "level " << level;
    }
}

TEST(StatisticsTest, AddMoneyShowsMoneyInGroupsOfThreeAndInSuffixForm) {
    struct Case {
        std::string amount, full, suffix;
    };
    // The amounts cover both sides of the first group: 999 stays plain in both texts, while 1000
    // becomes "1.000" and "1.00K". Again digits are cut and not rounded, so 123456 reads "123K".
    for (const Case& c :
         std::vector<Case>{{"123456789012345678901", "123.456.789.012.345.678.901", "123Qi"},
                           {"1234567", "1.234.567", "1.23M"},
                           {"123456", "123.456", "123K"},
                           {"1000", "1.000", "1.00K"},
                           {"999", "999", "999"},
                           {"0", "0", "0"}}) {
        // A fresh scene for each case keeps the balance equal to the amount added.
        EconomyScene game;
        game.Frames(1);
        game.Wallet().AddMoney(Decimal::Parse(c.amount));
        // moneyString keeps the plain digits without grouping dots, unlike the text on screen. No
        // frame runs after AddMoney, so the texts must be updated within the call itself.
        EXPECT_EQ(game.Wallet().moneyString, c.amount);
        EXPECT_EQ(game.TextOf("MoneyText"), c.full);
        EXPECT_EQ(game.TextOf("MoneySuffixText"), c.suffix);
    }
}

TEST(StatisticsTest, AddMoneyAddsItsArgumentUnchangedAndPaysWithANegativeOne) {
    EconomyScene game;
    game.Frames(1);
    game.Wallet().AddMoney(Decimal(1000));
    // A negative amount is how the wallet pays: 1000 - 1 leaves 999, and the text drops its
    // grouping dot with it.
    game.Wallet().AddMoney(Decimal(-1));
    EXPECT_EQ(game.Wallet().money, Decimal(999));
    EXPECT_EQ(game.TextOf("MoneyText"), "999");
}

// A block pays each hit twice over in one call; it must leave what two calls leave: each
// addition held at the largest on its own, each counted (and rounded) as money earned on its own.
TEST(StatisticsTest, AddingAnAmountTwiceOverIsTwoAdditionsInTurn) {
    struct Case {
        std::string start, amount;
    };
    // Each case would expose a shortcut that adds the doubled amount. With 0.5, rounding once for
    // a sum of 1 can differ from rounding twice. With -1, both payments must count. In the last
    // case the first 4 gives ...334, which still fits, and the second is held at the largest
    // Decimal, ...335.
    for (const Case& c :
         std::vector<Case>{{"0", "0.5"}, {"1000", "-1"}, {"79228162514264337593543950330", "4"}}) {
        SCOPED_TRACE(c.start + " + 2 x " + c.amount);
        // Plays the case in a scene of its own and returns what it left behind as strings, so the
        // result outlives the scene. Both runs start from the same balance.
        const auto run = [&](bool inOneCall) {
            auto game = std::make_unique<EconomyScene>();
            // The lifetime statistics are added before the first frame so that they are present
            // when the money is earned. They are read below through their shared instance while
            // this scene is still alive.
            game->scene.CreateObject("LifetimeStats").AddComponent<LifetimeStats>();
            game->Frames(1);
            Statistics& wallet = game->Wallet();
            // Writes the balance directly, so that the starting money isn't counted as earned.
            wallet.money = Decimal::Parse(c.start);
            const Decimal amount = Decimal::Parse(c.amount);
            if (inOneCall) {
                wallet.AddMoney(amount, 2);
            } else {
                wallet.AddMoney(amount);
                wallet.AddMoney(amount);
            }
            return std::vector<std::string>{
                wallet.moneyString, game->TextOf("MoneyText"), game->TextOf("MoneySuffixText"),
                LifetimeStats::_instance->Amount(StatAmount::MoneyOnline).ToString()};
        };
        EXPECT_EQ(run(true), run(false));
    }
}

TEST(StatisticsTest, EveryBuyButtonBuysOneLevelWithMoneyEqualToThePrice) {
    for (const Track& track : Tracks()) {
        SCOPED_TRACE(track.name);
        // Each track gets a new wallet, so the money is exactly the price of that one purchase and
        // has to end at 0.
        EconomyScene game;
        game.Frames(1);
        Statistics& wallet = game.Wallet();
        // The price is read before the purchase, since buying raises it to that of the next level.
        // Equal money must be enough.
        wallet.AddMoney(wallet.*track.price);

        game.Press("Buy" + track.name + "Button");

        EXPECT_EQ(wallet.money, Decimal(0));
        EXPECT_EQ(wallet.*track.level, 1);
        EXPECT_EQ(game.TextOf(track.name + "Level"), "1 lv");
        // The level and the money left are in the store at once, together.
        EXPECT_EQ(game.Store().GetInt(track.key), 1);
        EXPECT_EQ(game.Store().GetString(saved_keys::kMoney), "0");
    }
}

TEST(StatisticsTest, BuyingWithoutEnoughMoneyChangesNothing) {
    EconomyScene game;
    game.Frames(1);
    Statistics& wallet = game.Wallet();
    wallet.AddMoney(Decimal(149)); // ball damage costs 150
    game.Press("BuyBallDamageButton");
    EXPECT_EQ(wallet.money, Decimal(149));
    EXPECT_EQ(wallet.damageLevel, 0);
    EXPECT_EQ(wallet.ballDamage, Decimal(1));
    // The missing keys show that a refused purchase doesn't write to the store either. Only one
    // frame has run, so the periodic save isn't due yet.
    EXPECT_FALSE(game.Store().HasKey("BALLDAMAGE"));
    EXPECT_FALSE(game.Store().HasKey(saved_keys::kMoney));
}

TEST(StatisticsTest, ATrackAtItsHighestLevelIsNotBoughtFurther) {
    struct Case {
        std::string track;
        int32_t belowTop;
    };
    // Lists the four tracks with a displayed maximum, each one level below it. Ball damage and tap
    // damage are left out because they go on far beyond such levels.
    for (const Case& c : std::vector<Case>{
             {"MaxBallNum", 44}, {"BallSpeed", 14}, {"OfflineIncome", 14}, {"FireRate", 20}}) {
        SCOPED_TRACE(c.track);
        const Track& track = TrackNamed(c.track);
        EconomyScene game;
        // The level has to be in the store before the first frame, which loads it.
        game.Store().SetInt(track.key, c.belowTop);
        game.Frames(1);
        Statistics& wallet = game.Wallet();
        // Far more than any price in these cases, the highest being 12582912000 for offline
        // income. The second press can therefore be refused only because of the level, not for
        // lack of money.
        wallet.AddMoney(Decimal::Parse("1000000000000000"));

        game.Press("Buy" + track.name + "Button");
        EXPECT_EQ(wallet.*track.level, c.belowTop + 1);
        const Decimal moneyAtTop = wallet.money;

        game.Press("Buy" + track.name + "Button");
        EXPECT_EQ(wallet.*track.level, c.belowTop + 1);
        EXPECT_EQ(wallet.money, moneyAtTop);
        EXPECT_EQ(game.Store().GetInt(track.key), c.belowTop + 1);
    }
}

TEST(StatisticsTest, MaxBallsAtLevel44BuysTheLastLevelAndShowsMax) {
    EconomyScene game;
    game.Store().SetInt("MAXBALLNUM", 44);
    game.Frames(1);
    Statistics& wallet = game.Wallet();
    // The exact price of the last level: 30 * 45³ = 2733750. The maximum goes from 54 to 55 balls
    // and the money to 0.
    wallet.AddMoney(Decimal(2733750));
    game.Press("BuyMaxBallNumButton");
    EXPECT_EQ(wallet.money, Decimal(0));
    EXPECT_EQ(wallet.maxBallNum, 55);
    EXPECT_EQ(game.TextOf("BuyMaxBallNumButtonCaption"), "MAX");
}

TEST(StatisticsTest, TapDamageBoostSetsTheTapLevelTo20WhateverItWas) {
    // Starting from 25 shows that the boost sets the level and doesn't take the higher of the two:
    // it drops to 20. Starting from 0 shows the rise.
    for (int32_t before : {0, 25}) {
        EconomyScene game;
        game.Store().SetInt("TAPDAMAGE", before);
        game.Frames(1);
        game.Wallet().TapDamageBoost();
        EXPECT_EQ(game.Wallet().tapDamageLevel, 20);
        EXPECT_EQ(game.Wallet().tapDamage, Decimal(26));
        EXPECT_EQ(game.Store().GetInt("TAPDAMAGE"), 20);
        EXPECT_EQ(game.TextOf("TapDamageLevel"), "20 lv");
    }
}

TEST(StatisticsTest, BlockSpeedIsTheSliderClampedToZeroToOne) {
    EconomyScene game;
    game.Frames(1);
    // A slider with a wider range is clamped by the wallet itself.
    GameObject& wide = game.scene.CreateObject("WideSlider");
    Slider& slider = wide.AddComponent<Slider>();
    // The range is widened before any value is set, so that the slider can carry values outside 0
    // to 1 to the wallet.
    slider.minValue = -1.0f;
    slider.maxValue = 2.0f;
    // The speed is 0.2 + 0.4 * the clamped value, so 0.5 gives 0.4. Without the clamp, 2 would
    // give 1.0 instead of 0.6, and -1 would give -0.2 instead of 0.2.
    for (const auto& [value, speed] : std::vector<std::pair<float, float>>{
             {2.0f, 0.6f}, {-1.0f, 0.2f}, {0.0f, 0.2f}, {1.0f, 0.6f}, {0.5f, 0.4f}}) {
        slider.SetValue(value);
        game.Wallet().SetBlockSpeed(slider);
        EXPECT_FLOAT_EQ(game.Wallet().blockSpeed, speed) << "slider at " << value;
    }
}

TEST(StatisticsTest, StartLoadsMoneyAndLevelsFromAFilledStore) {
    EconomyScene game;
    Preferences& store = game.Store();
    store.SetString("MONEY", "98765432");
    store.SetInt("MAXBALLNUM", 3);
    store.SetInt("BALLDAMAGE", 15);
    store.SetInt("TAPDAMAGE", 11);
    store.SetInt("BALLSPEED", 2);
    store.SetInt("OFFLINE", 4);
    store.SetInt("FIRERATE", 20);
    game.Frames(1);
    Statistics& wallet = game.Wallet();
    EXPECT_EQ(wallet.money, Decimal(98765432));
    EXPECT_EQ(game.TextOf("MoneyText"), "98.765.432");
    EXPECT_EQ(game.TextOf("MoneySuffixText"), "98.7M");
    EXPECT_EQ(wallet.fireRateLevel, 20);
    // Traced from the stored levels: 10 + 3 = 13 balls, 6.5 + 2 * 0.2 = 6.9 speed, 4 * 5 = 20
    // percent offline, and 2 + 20 * 0.5 = 12 fire rate.
    ExpectValues(wallet, {13, Decimal(40), Decimal(14), 6.9f, 20, 12.0f});
}

// Levels brought in from outside are held at the top of their range, with a line in the log; at
// the top every price and value still fits, and the start goes on.
TEST(StatisticsTest, StoredLevelsBeyondTheirRangeAreHeldAtTheTop) {
    // The capture has to exist before the first frame, because the lines are written while the
    // wallet loads.
    const testing_support::LogCapture log;
    EconomyScene game;
    game.Store().SetInt("OFFLINE", 30000);
    game.Store().SetInt("MAXBALLNUM", 2000000000);
    game.Store().SetInt("BALLDAMAGE", INT32_MAX);
    game.Store().SetInt("TAPDAMAGE", INT32_MIN);
    // Exactly the top level is within the range, so it is kept and, as checked below, not
    // mentioned in the log.
    game.Store().SetInt("BALLSPEED", saved_ranges::kBallSpeedTopLevel);
    // A level stored as text is still used if it reads as a number, but it is logged because of
    // its type.
    game.Store().SetString("FIRERATE", "7");
    game.Frames(1);
    Statistics& wallet = game.Wallet();
    EXPECT_EQ(wallet.offlineLevel, saved_ranges::kOfflineTopLevel);
    EXPECT_EQ(wallet.maxBallNumLevel, saved_ranges::kMaxBallNumTopLevel);
    EXPECT_EQ(wallet.damageLevel, saved_ranges::kUncappedTopLevel);
    EXPECT_EQ(wallet.tapDamageLevel, 0);
    EXPECT_EQ(wallet.fireRateLevel, 7);
    // The cube of 100000001 is about 10²⁴, so the price is about 1.5 * 10²⁶, below the largest
    // Decimal of about 7.9 * 10²⁸. The top level keeps this price computable.
    EXPECT_EQ(wallet.priceBallDamage, Decimal(150) * DecPow(Decimal(100000001), 3));
    ExpectValues(wallet,
                 {55, Decimal(Statistics::BallDamageAt(100000000)), Decimal(1), 9.5f, 75, 5.5f});
    EXPECT_EQ(Statistics::BallDamageAt(100000000), 572499951);
    const std::string logged = log.Text();
    for (const char* line :
         {R"(ERROR saved progress: "OFFLINE" holds 30000 is above the highest, 15; using 15)",
          R"("BALLDAMAGE" holds 2147483647 is above the highest, 100000000; using 100000000)",
          R"("TAPDAMAGE" holds -2147483648 is below the lowest, 0; using 0)",
          R"("FIRERATE" holds the text "7" is a string where a whole number belongs; using 7)"}) {
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
    }
    EXPECT_EQ(logged.find("BALLSPEED"), std::string::npos) << logged;

    // A purchase at the top of an uncapped track changes nothing.
    wallet.AddMoney(Decimal::MaxValue);
    // The largest balance covers the price, so the level limit alone has to refuse this purchase.
    wallet.UpgradeBallDamage();
    EXPECT_EQ(wallet.damageLevel, saved_ranges::kUncappedTopLevel);
    // Runs past the ten-second save. Afterwards the store must hold the limited level and not the
    // 2147483647 put there before.
    game.Seconds(10.1f);
    EXPECT_EQ(game.Store().GetInt("BALLDAMAGE"), saved_ranges::kUncappedTopLevel);
}

// Money the game did not write itself is read as far as it goes, and the log says what was used.
TEST(StatisticsTest, StoredMoneyThatIsNotPlainDigitsIsReadAsFarAsItGoesAndLogged) {
    struct Case {
        PreferenceValue stored;
        Decimal used;
        bool logged;
    };
    // Fractions are cut, so "12.75" gives 12. Negative amounts become 0, and a number one above
    // the largest Decimal is held at the largest. "0012" and " 7 " give usable values but are
    // still logged, as they aren't in the plain form. The integer 900 is used too and logged for
    // its type.
    const Case cases[] = {
        {std::string("1250"), Decimal(1250), false},
        {std::string("-5"), Decimal(0), true},
        {std::string("12.75"), Decimal(12), true},
        {std::string("0012"), Decimal(12), true},
        {std::string(" 7 "), Decimal(7), true},
        {std::string("79228162514264337593543950336"), Decimal::MaxValue, true},
        {std::string("-79228162514264337593543950336"), Decimal(0), true},
        {std::string("12abc"), Decimal(0), true},
        {std::int32_t{900}, Decimal(900), true},
        {std::int32_t{-900}, Decimal(0), true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier case's line from being counted for a later
        // one.
        const testing_support::LogCapture log;
        EconomyScene game;
        // Keeps the stored type as the case gives it. Anything but an integer is taken for a
        // string below, so a case of another type would throw there and needs its own branch.
        if (const auto* number = std::get_if<std::int32_t>(&c.stored)) {
            game.Store().SetInt("MONEY", *number);
        } else {
            game.Store().SetString("MONEY", std::get<std::string>(c.stored));
        }
        game.Frames(1);
        EXPECT_EQ(game.Wallet().money, c.used) << game.Wallet().money.ToString();
        EXPECT_EQ(log.Text().find("\"MONEY\" holds") != std::string::npos, c.logged) << log.Text();
    }
}

TEST(StatisticsTest, UnreadableStoredMoneyStartsFromZero) {
    EconomyScene game;
    game.Store().SetString("MONEY", "12abc");
    game.Frames(1);
    EXPECT_EQ(game.Wallet().money, Decimal(0));
}

TEST(StatisticsTest, DelayedSaveStoresMoneyAndBlockCountEveryTenSecondsOfGameTime) {
    EconomyScene game;
    game.Frames(1);
    game.Wallet().AddMoney(Decimal(500));
    game.Bar().destroyedBlocks = 7;

    // The money and the block count share one timer. At 9.9 seconds neither key may exist, and 0.2
    // seconds later both must.
    game.Seconds(9.9f);
    EXPECT_FALSE(game.Store().HasKey("MONEY"));
    EXPECT_FALSE(game.Store().HasKey("DESTROYEDBLOCKS"));

    game.Seconds(0.2f);
    EXPECT_EQ(game.Store().GetString("MONEY"), "500");
    EXPECT_EQ(game.Store().GetInt("DESTROYEDBLOCKS"), 7);

    game.Wallet().AddMoney(Decimal(25));
    game.Bar().destroyedBlocks = 9;
    // Brings the total to about 20.1 seconds, just past the second save, which shows that the
    // timer repeats.
    game.Seconds(10.0f);
    EXPECT_EQ(game.Store().GetString("MONEY"), "525");
    EXPECT_EQ(game.Store().GetInt("DESTROYEDBLOCKS"), 9);
}

TEST(StatisticsTest, FrozenGameTimeHoldsTheDelayedSaveBack) {
    EconomyScene game;
    game.Frames(1);
    game.Wallet().AddMoney(Decimal(500));
    game.Seconds(5.0f);
    game.scene.time.timeScale = 0.0f;
    // A minute of frames at time scale 0 must not move the timer. The 5 seconds before it count
    // on, so 5 + 4.9 = 9.9 is still too early and 0.2 more reaches the save.
    game.Seconds(60.0f);
    EXPECT_FALSE(game.Store().HasKey("MONEY"));

    game.scene.time.timeScale = 1.0f;
    game.Seconds(4.9f);
    EXPECT_FALSE(game.Store().HasKey("MONEY"));
    game.Seconds(0.2f);
    EXPECT_EQ(game.Store().GetString("MONEY"), "500");
}

TEST(StatisticsTest, GoingToTheBackgroundOrClosingStoresMoneyAndBlockCountAtOnce) {
    struct Case {
        std::string event;
        bool stores;
    };
    // Resuming sends the same event as pausing, with false, and must not save. Hardly any game
    // time passes here, so the periodic save can't be what writes the keys.
    for (const Case& c : std::vector<Case>{{"pause", true}, {"resume", false}, {"quit", true}}) {
        SCOPED_TRACE(c.event);
        EconomyScene game;
        game.Frames(1);
        game.Wallet().AddMoney(Decimal(640));
        game.Bar().destroyedBlocks = 12;
        if (c.event == "pause") {
            game.scene.SendApplicationPause(true);
        } else if (c.event == "resume") {
            game.scene.SendApplicationPause(false);
        } else {
            game.scene.SendApplicationQuit();
        }
        EXPECT_EQ(game.Store().HasKey("MONEY"), c.stores);
        EXPECT_EQ(game.Store().HasKey("DESTROYEDBLOCKS"), c.stores);
        if (c.stores) {
            EXPECT_EQ(game.Store().GetString("MONEY"), "640");
            EXPECT_EQ(game.Store().GetInt("DESTROYEDBLOCKS"), 12);
        }
    }
}

TEST(StatisticsTest, ClosingBeforeTheFirstFrameKeepsTheStoredProgress) {
    EconomyScene game;
    game.Store().SetString("MONEY", "500");
    game.Store().SetInt("DESTROYEDBLOCKS", 30);
    // No frame has run, so the wallet hasn't loaded the 500 yet. Saving now would overwrite the
    // stored progress with the empty starting values.
    game.scene.SendApplicationPause(true);
    game.scene.SendApplicationQuit();
    EXPECT_EQ(game.Store().GetString("MONEY"), "500");
    EXPECT_EQ(game.Store().GetInt("DESTROYEDBLOCKS"), 30);
}

// A game ended without warning right after a purchase must not keep both the level and the
// money spent on it.
TEST(StatisticsTest, PurchaseAndMoneyAreNeverStoredOutOfStep) {
    // Declared before both games, so it is destroyed after them and the folder outlasts the stores
    // that use it.
    TempFolder folder;
    const auto path = folder / "progress.db";
    {
        // The inner scope ends the first game without sending a pause or quit event, so only what
        // was already written is left for the next one.
        EconomyScene game(Preferences::OpenFile(path));
        game.Frames(1);
        game.Wallet().AddMoney(Decimal(1000));
        game.Seconds(10.5f); // the periodic save stores 1000
        game.Press("BuyBallDamageButton");
        game.Seconds(2.0f); // ended well before the next periodic save, without a quit
    }
    EconomyScene next(Preferences::OpenFile(path));
    next.Frames(1);
    EXPECT_EQ(next.Wallet().damageLevel, 1);
    // 1000 - 150 = 850. Had the purchase stored only the level, the next game would find level 1
    // together with the old 1000.
    EXPECT_EQ(next.Wallet().money, Decimal(850));
}

TEST(StatisticsTest, BuyButtonsAreTintedByAffordabilityWhileThePanelIsOn) {
    const Color gold{240.0f / 255.0f, 207.0f / 255.0f, 34.0f / 255.0f, 1.0f};
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    EconomyScene game;
    // Looks the image up on each call and returns a copy of its colour, so a result doesn't change
    // with later frames.
    auto tint = [&](const std::string& track) {
        return game.Object("Buy" + track + "Button").GetComponent<UiImage>()->color;
    };
    game.Frames(1);
    EXPECT_EQ(tint("MaxBallNum"), grey); // checked at once, with no money
    game.Wallet().AddMoney(Decimal(50)); // exactly the tap-damage and fire-rate prices
    // The affordability check repeats about every half second, so the test waits slightly longer
    // than that after each change of money.
    game.Seconds(0.55f);
    EXPECT_EQ(tint("TapDamage"), gold);
    EXPECT_EQ(tint("FireRate"), gold);
    EXPECT_EQ(tint("MaxBallNum"), gold); // 30
    EXPECT_EQ(tint("BallDamage"), grey);
    EXPECT_EQ(tint("BallSpeed"), grey);
    EXPECT_EQ(tint("OfflineIncome"), grey);

    // Pays 50 of the 50, leaving 0. The fire rate and maximum ball buttons turn grey as well,
    // although only tap damage was bought, since all of them depend on the same money.
    game.Press("BuyTapDamageButton"); // the next level costs 225
    game.Seconds(0.55f);
    EXPECT_EQ(tint("TapDamage"), grey);
    EXPECT_EQ(tint("FireRate"), grey);
    EXPECT_EQ(tint("MaxBallNum"), grey);

    // A closed panel keeps the tint of the last check.
    game.Object(std::string(scene_names::kUpgradesPanel)).SetActive(false);
    game.Wallet().AddMoney(Decimal(1000));
    // Time for about two checks. The money would now cover the fire rate, so a grey button shows
    // that the checks stop with the panel off.
    game.Seconds(1.0f);
    EXPECT_EQ(tint("FireRate"), grey);
    game.Object(std::string(scene_names::kUpgradesPanel)).SetActive(true);
    game.Seconds(0.55f);
    EXPECT_EQ(tint("FireRate"), gold);
}

// The price field keeps the price of the level after the highest, and the tint follows it,
// although buying does nothing there.
TEST(StatisticsTest, ATrackAtItsHighestLevelTurnsGoldOnceMoneyReachesItsKeptPrice) {
    EconomyScene game;
    game.Store().SetInt("MAXBALLNUM", 45);
    // One short of the kept price, 30 * 46³ = 2920080, so the first check must give grey and the
    // one coin added below tips it to gold.
    game.Store().SetString("MONEY", "2920079");
    game.Frames(1);
    // A reference to the live colour, not a copy, so the later comparison sees the new tint
    // without another lookup.
    const Color& tint = game.Object("BuyMaxBallNumButton").GetComponent<UiImage>()->color;
    EXPECT_EQ(tint, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    game.Wallet().AddMoney(Decimal(1));
    game.Seconds(0.55f);
    EXPECT_EQ(tint, (Color{240.0f / 255.0f, 207.0f / 255.0f, 34.0f / 255.0f, 1.0f}));
    game.Press("BuyMaxBallNumButton");
    EXPECT_EQ(game.Wallet().maxBallNumLevel, 45);
    EXPECT_EQ(game.Wallet().money, Decimal(2920080));
}

TEST(StatisticsTest, QuestProgressIsLoadedAfterHalfASecondAndStoredFromOneAndAHalfSeconds) {
    EconomyScene game;
    // Stops the test if there are no quests, because calling front() on an empty vector is
    // undefined.
    ASSERT_FALSE(game.Wallet().levels.empty());
    Level& quest = *game.Wallet().levels.front();
    // The id forms the end of the store key, so it is set before any load takes place.
    quest.id = 12;
    game.Store().SetInt("QUEST_PROGRESSION_12", 40);
    game.Frames(1);
    // The progress isn't loaded with the money and levels on the first frame, but by a separate
    // delayed step.
    EXPECT_EQ(quest.progression, 0);
    game.Seconds(0.55f);
    EXPECT_EQ(quest.progression, 40);

    // Changed after the load. Changed earlier, it would be overwritten by the stored 40.
    quest.progression = 41;
    game.Seconds(0.9f); // 1.45 s after start
    EXPECT_EQ(game.Store().GetInt("QUEST_PROGRESSION_12"), 40);
    game.Seconds(0.1f);
    EXPECT_EQ(game.Store().GetInt("QUEST_PROGRESSION_12"), 41);

    quest.progression = 45;
    // From about 1.55 to 8.45 seconds nothing new is written, and the 45 appears by 8.65. That
    // fits a repeat every seven seconds after the first write at 1.5.
    game.Seconds(6.9f);
    EXPECT_EQ(game.Store().GetInt("QUEST_PROGRESSION_12"), 41);
    game.Seconds(0.2f);
    EXPECT_EQ(game.Store().GetInt("QUEST_PROGRESSION_12"), 45);
}

} // namespace
} // namespace hailstone
