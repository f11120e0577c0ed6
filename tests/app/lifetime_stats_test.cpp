// The lifetime statistics through whole runs: each event counted once (they agree with the run's
// own record), the totals adding up across restarts, and travelling with an export and import.
#include "app/headless_run.hpp"
#include "app/save_commands.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"
#include "foundation/saved_keys.hpp"
#include "support/date_server.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace hailstone {
namespace {

using testing_support::TempFolder;

RunSummary Play(const std::filesystem::path& dataDir, uint64_t seed) {
    HeadlessOptions options;
    options.seconds = 150.0;
    options.seed = seed;
    options.dataDir = dataDir;
    std::ostringstream progress;
    return RunHeadless(options, progress);
}

struct Totals {
    int32_t byBall, byLaser, byTap, gameOvers, highestLevel, secondsPlayed;
    Decimal damage, moneyOnline;
};

Totals Stored(const std::filesystem::path& dataDir) {
    const Preferences store = Preferences::OpenFile(PreferencesFilePath(dataDir));
    return {store.GetInt(saved_keys::kStatBlocksByBall),
            store.GetInt(saved_keys::kStatBlocksByLaser),
            store.GetInt(saved_keys::kStatBlocksByTap),
            store.GetInt(saved_keys::kStatGameOvers),
            store.GetInt(saved_keys::kStatHighestLevel),
            store.GetInt(saved_keys::kStatSecondsPlayed),
            Decimal::Parse(store.GetString(saved_keys::kStatDamageDealt, "0")),
            Decimal::Parse(store.GetString(saved_keys::kStatMoneyOnline, "0"))};
}

TEST(LifetimeStatsRun, EachEventCountsOnceAndTheTotalsAddUpAcrossRestarts) {
    TempFolder folder;
    const RunSummary first = Play(folder.Path(), 11);
    const Totals afterFirst = Stored(folder.Path());
    EXPECT_EQ(afterFirst.byBall, first.blocksByBall);
    EXPECT_EQ(afterFirst.byLaser, first.blocksByLaser);
    EXPECT_EQ(afterFirst.byTap, first.blocksByTap);
    EXPECT_EQ(afterFirst.gameOvers, first.gameOvers);
    EXPECT_EQ(afterFirst.highestLevel, first.level);
    EXPECT_GT(afterFirst.byBall, 0);
    // Real time is the game time here (no freeze lasts long): about the 150 seconds played.
    EXPECT_NEAR(afterFirst.secondsPlayed, 150, 1);
    // Every hit pays twice its damage (more in a boost), and the money earned in play is all of
    // that and the bonuses; the money left is what was earned less what was spent.
    EXPECT_GT(afterFirst.damage, Decimal(0));
    EXPECT_GE(afterFirst.moneyOnline, afterFirst.damage * Decimal(2));
    EXPECT_GE(afterFirst.moneyOnline, Decimal::Parse(first.money));

    const RunSummary second = Play(folder.Path(), 12);
    const Totals afterSecond = Stored(folder.Path());
    EXPECT_EQ(afterSecond.byBall, first.blocksByBall + second.blocksByBall);
    EXPECT_EQ(afterSecond.byTap, first.blocksByTap + second.blocksByTap);
    EXPECT_EQ(afterSecond.gameOvers, first.gameOvers + second.gameOvers);
    EXPECT_NEAR(afterSecond.secondsPlayed, 300, 2);
    EXPECT_GT(afterSecond.damage, afterFirst.damage);
}

TEST(LifetimeStatsRun, TheTimeAwayAndItsPayAreCountedAsOffline) {
    constexpr int64_t kDecember23 = 1798042282; // 2026-12-23T16:11:22Z
    TempFolder folder;
    {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
        store.SetInt("OFFLINE", 3);
        store.SetInt("CURRENT_LEVEL", 2);
        store.SetInt("FIRST_LAUNCH", 1);
        store.SetString("OLD_LOGIN_TIME", "2026-12-23T16:11:22Z");
    }
    testing_support::DateServer server;
    server.AnswerWithTime(kDecember23 + 2 * 3600 + 30);
    HeadlessOptions options;
    options.seconds = 10.0;
    options.dataDir = folder.Path();
    options.bot = false;
    options.timeServer = server.Url();
    std::ostringstream progress;
    const RunSummary run = RunHeadless(options, progress);
    const Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
    EXPECT_EQ(store.GetInt(saved_keys::kStatSecondsAway), 2 * 3600);
    const Decimal offline = Decimal::Parse(store.GetString(saved_keys::kStatMoneyOffline, "0"));
    const Decimal online = Decimal::Parse(store.GetString(saved_keys::kStatMoneyOnline, "0"));
    EXPECT_GT(offline, Decimal(0));
    // Without the player nothing is spent: the money is the pay for the time away and the play.
    EXPECT_EQ(Decimal::Parse(run.money), offline + online);
}

TEST(LifetimeStatsRun, TheTotalsTravelWithAnExportAndImport) {
    TempFolder played;
    TempFolder other;
    Play(played.Path(), 11);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunSaveExport(played.Path(), played / "save.json", out, err), 0) << err.str();
    ASSERT_EQ(RunSaveImport(other.Path(), played / "save.json", out, err), 0) << err.str();
    const Totals before = Stored(played.Path());
    const Totals after = Stored(other.Path());
    EXPECT_EQ(after.byBall, before.byBall);
    EXPECT_EQ(after.secondsPlayed, before.secondsPlayed);
    EXPECT_EQ(after.damage, before.damage);
    EXPECT_EQ(after.moneyOnline, before.moneyOnline);
}

} // namespace
} // namespace hailstone
