/*
 * Plays whole games without a window through RunHeadless, each in a temporary data folder, and
 * checks what comes out. The evidence is the returned RunSummary, the log and analytics files in
 * the folder, and the saved preferences. Runs share state through that folder alone, so a test
 * reuses one to continue a game and takes a new one to start afresh. Tests that open the store
 * before another run close it first, except where a held lock is the point.
 */
#include "app/headless_run.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"
#include "support/date_server.hpp"
#include "support/temp_folder.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sqlite3.h>
#include <sstream>
#include <vector>

namespace hailstone {
namespace {

using testing_support::TempFolder;

// Long enough for the loading screen, the first waves, hits, taps and purchases.
constexpr double kRunSeconds = 150.0;

// The defaults give a run with the built-in player and no time server. The progress text goes to a
// local stream that is dropped on return.
RunSummary Play(const std::filesystem::path& dataDir, uint64_t seed, double seconds = kRunSeconds,
                bool bot = true, std::optional<std::string> timeServer = std::nullopt) {
    HeadlessOptions options;
    options.timeServer = std::move(timeServer);
    options.seconds = seconds;
    options.seed = seed;
    options.dataDir = dataDir;
    options.bot = bot;
    std::ostringstream progress;
    return RunHeadless(options, progress);
}

// Compares results that the seed and saved progress should settle. The wall-clock time is left out
// because it differs from run to run even when the game is the same.
void ExpectSameGame(const RunSummary& a, const RunSummary& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.waves, b.waves);
    EXPECT_EQ(a.blocksDestroyed, b.blocksDestroyed);
    EXPECT_EQ(a.blocksByTap, b.blocksByTap);
    EXPECT_EQ(a.gameOvers, b.gameOvers);
    EXPECT_EQ(a.videosWatched, b.videosWatched);
    EXPECT_EQ(a.upgradesBought, b.upgradesBought);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_DOUBLE_EQ(a.simSeconds, b.simSeconds);
}

TEST(HeadlessRun, TheBuiltInPlayerEarnsDestroysAndBuys) {
    TempFolder folder;
    RunSummary summary = Play(folder.Path(), 7);
    // 150 seconds at 60 frames each make 9000 frames.
    EXPECT_EQ(summary.frames, static_cast<int64_t>(kRunSeconds * 60));
    EXPECT_GT(summary.waves, 0);
    EXPECT_GT(summary.blocksByBall, 0);
    EXPECT_GT(summary.blocksByTap, 0);
    EXPECT_GT(summary.upgradesBought, 0);
}

TEST(HeadlessRun, TheBuiltInPlayerAsksForEachOfTheThreeOffersAndAdsSaysHowTheyEnd) {
    for (const AdOutcome outcome : {AdOutcome::Finished, AdOutcome::Skipped}) {
        TempFolder folder;
        // The options are built here because Play has no parameter for how an ad ends.
        HeadlessOptions options;
        options.seconds = kRunSeconds;
        options.seed = 7;
        options.dataDir = folder.Path();
        options.ads = outcome;
        std::ostringstream progress;
        const RunSummary summary = RunHeadless(options, progress);
        // Both sides are truth values, so this also demands that a skipped ad does not count as a
        // watched video.
        EXPECT_EQ(summary.videosWatched > 0, outcome == AdOutcome::Finished);
        const std::string events = testing_support::ReadFile(folder / "analytics.jsonl");
        for (const char* event :
             {"video_request_money", "video_request_boost", "video_request_tap"}) {
            // Checked for both outcomes: the request is recorded however the ad then ends.
            EXPECT_NE(events.find(event), std::string::npos) << event;
        }
        const bool rewarded =
            testing_support::ReadFile(folder / "hailstone.log")
                .find("Video completed - Offer a reward to the player") != std::string::npos;
        EXPECT_EQ(rewarded, outcome == AdOutcome::Finished) << AdOutcomeName(outcome);
    }
}

TEST(HeadlessRun, TheSameSeedPlaysTheSameGame) {
    TempFolder first;
    TempFolder second;
    // Two folders are needed, since a second run in the first one would continue its saved game
    // instead of starting from the same state.
    ExpectSameGame(Play(first.Path(), 42), Play(second.Path(), 42));
}

TEST(HeadlessRun, ASecondRunContinuesFromTheSavedProgress) {
    TempFolder folder;
    RunSummary first = Play(folder.Path(), 3);
    // Opens the store anew on every call, so it reads what the last run left on disk, and closes
    // it again before the next run starts.
    const auto upgradeLevels = [&] {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
        std::vector<int32_t> levels;
        for (const char* key :
             {"MAXBALLNUM", "BALLDAMAGE", "TAPDAMAGE", "BALLSPEED", "OFFLINE", "FIRERATE"}) {
            levels.push_back(store.GetInt(key));
        }
        return levels;
    };
    {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
        EXPECT_EQ(store.GetString("MONEY"), first.money) << "the money is saved on the way out";
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL"), first.level);
    }
    const std::vector<int32_t> boughtBefore = upgradeLevels();
    // At least one purchase must exist, or the later comparison of levels could pass with nothing
    // to keep.
    EXPECT_GT(std::accumulate(boughtBefore.begin(), boughtBefore.end(), 0), 0);
    // Without the player nothing is spent, so the money can only have grown since.
    RunSummary second = Play(folder.Path(), 3, 4.0, false);
    // Compared as numbers, because as text "9" would sort after "10".
    EXPECT_GE(Decimal::Parse(second.money), Decimal::Parse(first.money));
    EXPECT_EQ(second.level, first.level);
    EXPECT_EQ(upgradeLevels(), boughtBefore);
}

TEST(HeadlessRun, AsksTheTimeServerOnlyWhenGivenAndThenPaysTheSameEveryRun) {
    // This is 2026-12-23T16:11:22Z, 2 h 5 min 22 s after the login time stored below, hence 125
    // full minutes.
    constexpr int64_t kNow = 1798042282;
    testing_support::DateServer server;
    server.AnswerWithTime(kNow);
    // Offline earnings at 15 %, ball damage 10, fire rate 2.5, level 7, last start 125 min ago.
    const auto savedProgress = [&](const TempFolder& folder) {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
        store.SetInt("OFFLINE", 3);
        store.SetInt("BALLDAMAGE", 7);
        store.SetInt("FIRERATE", 1);
        store.SetInt("CURRENT_LEVEL", 7);
        store.SetString("OLD_LOGIN_TIME", "2026-12-23T14:06:00Z");
    };
    TempFolder without;
    TempFolder first;
    TempFolder second;
    for (const TempFolder* folder : {&without, &first, &second}) {
        savedProgress(*folder);
    }
    // Same seed, length and saved values as the paid runs, so the earnings from play cancel out in
    // the subtraction below.
    const RunSummary unpaid = Play(without.Path(), 5, 6.0, false);
    // The count runs on over the whole test, so it has to be read before the runs that do ask.
    EXPECT_EQ(server.Requests(), 0);
    const RunSummary paid = Play(first.Path(), 5, 6.0, false, server.Url());
    const RunSummary again = Play(second.Path(), 5, 6.0, false, server.Url());
    EXPECT_EQ(server.Requests(), 2);
    ExpectSameGame(paid, again);
    // Twice base(720) = 2 x 6,562 for the worked example's 125 minutes; play itself is the same.
    EXPECT_EQ(Decimal::Parse(paid.money) - Decimal::Parse(unpaid.money), Decimal(13124));
    Preferences store = Preferences::OpenFile(PreferencesFilePath(first.Path()));
    // The server's time has replaced the stored 14:06:00, so the next absence is counted from
    // here.
    EXPECT_EQ(store.GetString("OLD_LOGIN_TIME"), "2026-12-23T16:11:22Z");
    EXPECT_EQ(store.GetString("TIME_SERVER"), server.Url()) << "kept for later runs";
}

TEST(HeadlessRun, TheJsonSummaryHasEveryKey) {
    RunSummary summary;
    summary.level = 3;
    summary.money = "1234.5";
    summary.frames = 60;
    // Malformed output makes parse throw, which fails the test before any key is looked up.
    nlohmann::json json = nlohmann::json::parse(SummaryJson(summary));
    for (const char* key : {"level", "money", "waves", "blocksDestroyed", "gameOvers",
                            "videosWatched", "simSeconds", "frames", "wallSeconds", "saved"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    // Money is written as a JSON string, not as a number like the level.
    EXPECT_EQ(json["money"], "1234.5");
    EXPECT_EQ(json["level"], 3);
}

// A save the store refuses (here: another connection holds its write lock, as a full disk
// would refuse it) makes the run say so instead of printing money the store never got.
TEST(HeadlessRun, ARunWhoseLastSaveFailedSaysSo) {
    TempFolder folder;
    // Leaves a store on disk for the second connection to lock.
    Play(folder.Path(), 3, 5.0);
    sqlite3* blocker = nullptr;
    sqlite3_open(PreferencesFilePath(folder.Path()).c_str(), &blocker);
    // Takes the write lock at once, without writing anything. The ASSERT makes sure the lock is
    // really held before the run that depends on it.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Long enough for the wallet to start behind the loading screen; it saves as the run ends.
    const RunSummary refused = Play(folder.Path(), 3, 2.8);
    // Closing the connection rolls back its open transaction and frees the lock, so the last run
    // below can save again.
    sqlite3_close(blocker);
    EXPECT_FALSE(refused.saved);
    EXPECT_NE(SummaryText(refused).find("the last save failed"), std::string::npos);
    EXPECT_TRUE(Play(folder.Path(), 3, 2.8).saved);
}

// A count is given only if seconds times rate fits a whole number: 60.0 x 60 is 3600, while 1e99 x
// 60 is far beyond 64 bits. Zero seconds is a valid empty run, but a rate of zero is refused
// although the product would fit.
TEST(HeadlessRun, OnlyCountsOfFramesThatFitArePlayed) {
    EXPECT_EQ(HeadlessFrameCount(60.0, 60), 3600);
    EXPECT_EQ(HeadlessFrameCount(0.0, 60), 0);
    EXPECT_EQ(HeadlessFrameCount(1e99, 60), std::nullopt);
    EXPECT_EQ(HeadlessFrameCount(std::numeric_limits<double>::infinity(), 60), std::nullopt);
    EXPECT_EQ(HeadlessFrameCount(std::nan(""), 60), std::nullopt);
    EXPECT_EQ(HeadlessFrameCount(1.0, 0), std::nullopt);
    TempFolder folder;
    HeadlessOptions options;
    options.seconds = 1e99;
    options.dataDir = folder.Path();
    std::ostringstream progress;
    // The same limit seen from outside: RunHeadless throws for a length that has no frame count.
    EXPECT_THROW(RunHeadless(options, progress), std::invalid_argument);
}

} // namespace
} // namespace hailstone
