// Offline earnings at a start: the server's time, the stored time, the payment and its failures,
// through the real wallet and store and a real web server on this machine.
#include "economy/economy_scene_fixture.hpp"
#include "engine/core/utc_time.hpp"
#include "engine/log_capture.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/lifetime_stats.hpp"
#include "offers/ads.hpp"
#include "support/date_server.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hailstone {
namespace {

using testing_support::DateServer;
using testing_support::EconomyScene;
using testing_support::LogCapture;
using testing_support::SilentServer;
using testing_support::TempFolder;

constexpr int64_t kNow = 1798042282; // 2026-12-23T16:11:22Z, the server's time at the start
// 7,540 seconds. Only whole minutes are credited, so the odd 40 seconds must vanish from the
// payment and leave 125 minutes.
constexpr int64_t kWorkedExampleAway = 125 * 60 + 40;

// The saved progress of the worked example: ball damage 10 (level 7), fire rate 2.5 (level 1),
// level 7, offline earnings at level 3 (15 %), last measured start 125 min 40 s ago.
struct Progress {
    int32_t offlineLevel = 3;
    int32_t level = 7;
    // Without a value no stored time is written, as at a first start. A negative value puts the
    // stored time ahead of the server's.
    std::optional<int64_t> secondsAway = kWorkedExampleAway;
};

// Ball damage and fire rate are the same in all the tests, so the payment for a minute varies only
// with the two levels in Progress. At the defaults it is 10 x 2 x 7 x 15 / 40 = 52.5, paid twice.
void Save(Preferences& store, const Progress& progress, const std::string& server) {
    store.SetInt("OFFLINE", progress.offlineLevel);
    store.SetInt("BALLDAMAGE", 7);
    store.SetInt("FIRERATE", 1);
    store.SetInt("CURRENT_LEVEL", progress.level);
    store.SetString("TIME_SERVER", server);
    if (progress.secondsAway) {
        store.SetString("OLD_LOGIN_TIME", FormatIso8601Utc(kNow - *progress.secondsAway));
    }
}

Preferences StoreWith(const Progress& progress, const std::string& server) {
    Preferences store = Preferences::OpenInMemory();
    Save(store, progress, server);
    return store;
}

// Starts the game and lets the 2-second wait after the server's answer pass.
void StartAndWait(EconomyScene& game, HttpMode mode = HttpMode::WaitForAnswer) {
    // The mode has to be in place before the first frame of the scene runs. The 2.5 seconds after
    // it are 150 frames, which leaves half a second beyond the wait.
    game.scene.http.mode = mode;
    game.Seconds(2.5f);
}

std::string StoredTime(EconomyScene& game) {
    // The fallback text tells a key that was never written from one that holds a time.
    return game.Store().GetString("OLD_LOGIN_TIME", "absent");
}

// The panel's texts are checked in English, whatever the machine's language.
class OfflineEarningsTest : public ::testing::Test {
protected:
    // The language is a static member that outlives a scene. The fixture is constructed before the
    // test body, so it is set before any EconomyScene creates its LanguageMgr, and the destructor
    // clears it for tests that run later in the same program.
    OfflineEarningsTest() { LanguageMgr::commandLineLanguage = Language::English; }
    ~OfflineEarningsTest() override { LanguageMgr::commandLineLanguage.reset(); }
};

// Follows one payment through the places it touches: wallet, panel, advertisement offer, log and
// store. The 125 minutes lie below both caps, 720 for the payment and 360 for the offer, so both
// start from the same 6,562.
TEST_F(OfflineEarningsTest, TheWorkedExamplePaysTwiceTheShownAmountAndSetsTheOffer) {
    DateServer server;
    server.AnswerWithTime(kNow);
    LogCapture log;
    EconomyScene game(StoreWith({}, server.Url()));
    StartAndWait(game);

    // 125 x 10 x 2 x 7 x 15 / 40 = 6,562.5, which rounds to the even 6,562.
    EXPECT_EQ(game.Wallet().money.ToString(), "13124");
    // The panel shows the single amount while the wallet receives double, 2 x 6,562 = 13,124.
    // Rounding comes before doubling; the other order would give 13,125.
    EXPECT_EQ(game.Wallet().offlineIncomeText->text, GetSuffix(Decimal(6562)));
    EXPECT_EQ(ADs::_instance->moneyToAdd.ToString(), "6562");
    EXPECT_TRUE(game.Shown("OfflineIncomePanel"));
    EXPECT_EQ(game.TextOf("OfflineIncomeTitle"), "OFFLINE INCOME");
    EXPECT_EQ(game.TextOf("OfflineAwayText"), "Away for 2 h 5 min");
    EXPECT_EQ(game.TextOf("OfflineCreditedText"), "125 minutes credited");
    EXPECT_FALSE(game.Shown("OfflineLimitText"));
    game.Press("OfflineIncomeCloseButton");
    EXPECT_FALSE(game.Shown("OfflineIncomePanel"));
    EXPECT_NE(log.Text().find("OFFLINE REWARD 125"), std::string::npos) << log.Text();
    // The payment and the time it was measured to are stored at once, together.
    EXPECT_EQ(StoredTime(game), "2026-12-23T16:11:22Z");
    EXPECT_EQ(game.Store().GetString("MONEY"), "13124");
    // One start asks for the time exactly once, although it runs 150 frames and the panel is
    // closed in between.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(OfflineEarningsTest, NothingHappensBeforeTheTwoSecondsAfterTheAnswer) {
    DateServer server;
    server.AnswerWithTime(kNow);
    EconomyScene game(StoreWith({}, server.Url()));
    game.scene.http.mode = HttpMode::WaitForAnswer;
    // 1.9 seconds are 114 frames, just short of the wait; 12 more bring it to 126 frames or 2.1
    // seconds, just past it.
    game.Seconds(1.9f);
    EXPECT_EQ(game.Wallet().money.ToString(), "0");
    game.Seconds(0.2f);
    EXPECT_EQ(game.Wallet().money.ToString(), "13124");
}

TEST_F(OfflineEarningsTest, TheTimeAwayDecidesThePaymentAndTheCaps) {
    struct Case {
        const char* what;
        int64_t secondsAway;
        const char* credited; // twice base(720)
        const char* offer;    // base(360); "0" when nothing is paid
        // Also tells whether the panel must appear, because in these cases a payment, a rewritten
        // time and a shown panel go together. An unpaid short absence keeps its old time so that
        // it can still count later.
        bool storedTimeRewritten;
    };
    // base(C) = min(M, C) x 10 x 2 x 7 x 15 / 40 = min(M, C) x 52.5
    const Case cases[] = {
        {"2 min 59 s", 179, "0", "0", false},
        {"exactly 3 min", 180, "316", "158", true}, // 157.5 rounds to the even 158
        {"3 min 59 s", 239, "316", "158", true},
        {"12 h", 720 * 60, "75600", "18900", true},
        {"1000 min", 1000 * 60, "75600", "18900", true},
        {"a stored time in the future", -3600, "0", "0", false},
        {"a stored time 12 h in the future", -720 * 60, "0", "0", false},
    };
    DateServer server;
    server.AnswerWithTime(kNow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyScene game(StoreWith({.secondsAway = c.secondsAway}, server.Url()));
        // Read before the first frame, as the start itself may rewrite the time.
        const std::string before = StoredTime(game);
        StartAndWait(game);
        EXPECT_EQ(game.Wallet().money.ToString(), c.credited);
        EXPECT_EQ(ADs::_instance->moneyToAdd.ToString(), c.offer);
        EXPECT_EQ(StoredTime(game), c.storedTimeRewritten ? FormatIso8601Utc(kNow) : before);
        EXPECT_EQ(game.Shown("OfflineIncomePanel"), c.storedTimeRewritten);
        // The limit note belongs to an absence of exactly 12 hours too, not just to longer ones.
        if (c.secondsAway >= 720 * 60) {
            EXPECT_TRUE(game.Shown("OfflineLimitText"));
            EXPECT_EQ(game.TextOf("OfflineLimitText"), "12-hour limit reached");
            EXPECT_EQ(game.TextOf("OfflineCreditedText"), "720 minutes credited");
        }
    }
}

// If a start that pays nothing stored its own time, a player who restarts every two minutes would
// never be paid. The old time must therefore survive both the unpaid start and the quit after it.
TEST_F(OfflineEarningsTest, ShortRestartsAddUpTowardTheNextPayment) {
    DateServer server;
    TempFolder folder;
    {
        Preferences store = Preferences::OpenFile(folder / "progress.db");
        Save(store, {.secondsAway = 0}, server.Url());
    }
    // Both times are counted from kNow. The second start is 2 minutes after the first but 4 after
    // the stored time, and it is paid for 4.
    for (const int64_t minutesLater : {2, 4}) {
        server.AnswerWithTime(kNow + minutesLater * 60);
        EconomyScene game(Preferences::OpenFile(folder / "progress.db"));
        StartAndWait(game);
        game.scene.SendApplicationQuit();
        if (minutesLater == 2) {
            EXPECT_EQ(game.Wallet().money.ToString(), "0");
            EXPECT_EQ(StoredTime(game), FormatIso8601Utc(kNow));
        } else {
            EXPECT_EQ(game.Wallet().money.ToString(), "420"); // 4 x 52.5 x 2
            EXPECT_EQ(StoredTime(game), FormatIso8601Utc(kNow + 4 * 60));
        }
    }
}

// One wrong answer far in the future is paid the cap and stored; the next start, told the right
// time, replaces the stored time instead of paying nothing at every start from then on.
TEST_F(OfflineEarningsTest, AStoredTimeFarAheadOfTheServersIsReplacedAndPaysAgainLater) {
    constexpr int64_t kYear2100 = 4102444800;
    DateServer server;
    TempFolder folder;
    {
        Preferences store = Preferences::OpenFile(folder / "progress.db");
        Save(store, {}, server.Url());
    }
    struct Start {
        int64_t serverTime;
        const char* moneyAfter;
        int64_t storedAfter;
        const char* logged;
    };
    // The order matters, because each start continues from the file that the one before left. The
    // first is capped at 720 minutes although decades lie between the times. The second pays
    // nothing but stores the right time, the third is only 1 minute later and keeps it, and the
    // fourth is measured from it.
    const Start starts[] = {
        {kYear2100, "75600", kYear2100, "OFFLINE REWARD"},
        {kNow, "75600", kNow,
         "OLD_LOGIN_TIME 2100-01-01T00:00:00Z lies ahead of the server's time "
         "2026-12-23T16:11:22Z by more than 12 hours; replaced by the server's time, and nothing "
         "is paid at this start"},
        {kNow + 60, "75600", kNow, "60 seconds since the measured start at 2026-12-23T16:11:22Z"},
        {kNow + 4 * 60, "76020", kNow + 4 * 60, "OFFLINE REWARD 4"}, // 4 x 52.5 x 2 more
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(FormatIso8601Utc(start.serverTime));
        LogCapture log;
        server.AnswerWithTime(start.serverTime);
        EconomyScene game(Preferences::OpenFile(folder / "progress.db"));
        StartAndWait(game);
        game.scene.SendApplicationQuit();
        // The money is the running total and not the payment of one start, so it stays at 75,600
        // through the two unpaid starts.
        EXPECT_EQ(game.Wallet().money.ToString(), start.moneyAfter);
        EXPECT_EQ(StoredTime(game), FormatIso8601Utc(start.storedAfter));
        EXPECT_NE(log.Text().find(start.logged), std::string::npos) << log.Text();
    }
}

TEST_F(OfflineEarningsTest, FirstStartLevelZeroAndOfflineLevelZero) {
    DateServer server;
    server.AnswerWithTime(kNow);
    struct Case {
        const char* what;
        Progress progress;
        const char* credited;
        const char* shown;
    };
    // All three cases end with the server's time stored but no money. They differ in the panel
    // text: it stays empty when no payment is made, and reads 0 when a payment is worked out and
    // the player level of 0 makes the product 0.
    const Case cases[] = {
        // The first start only remembers the time.
        {"first start", {.secondsAway = std::nullopt}, "0", ""},
        // Without the upgrade the time is rewritten at every start, however long the absence.
        {"offline level 0", {.offlineLevel = 0, .secondsAway = 100 * 3600}, "0", ""},
        // At level 0 the panel is shown, with 0.
        {"player level 0", {.level = 0}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyScene game(StoreWith(c.progress, server.Url()));
        StartAndWait(game);
        EXPECT_EQ(game.Wallet().money.ToString(), c.credited);
        EXPECT_EQ(game.Wallet().offlineIncomeText->text, c.shown);
        EXPECT_EQ(StoredTime(game), FormatIso8601Utc(kNow));
    }
}

TEST_F(OfflineEarningsTest, AnUnreadableStoredTimeIsReplacedAtOnceAndPaysNothing) {
    DateServer server;
    server.AnswerWithTime(kNow);
    LogCapture log;
    Preferences store = StoreWith({}, server.Url());
    // The same moment as kNow, but not in the ISO 8601 form that the store uses. It must be taken
    // as unreadable and not be guessed at; replacing it lets later starts measure from a good
    // time.
    store.SetString("OLD_LOGIN_TIME", "12/23/2026 4:11:22 PM");
    EconomyScene game(std::move(store));
    StartAndWait(game);
    EXPECT_EQ(game.Wallet().money.ToString(), "0");
    EXPECT_EQ(StoredTime(game), "2026-12-23T16:11:22Z");
    EXPECT_NE(log.Text().find("OLD_LOGIN_TIME \"12/23/2026 4:11:22 PM\""), std::string::npos)
        << log.Text();
}

TEST_F(OfflineEarningsTest, WithoutAUsableAnswerNothingIsPaidAndTheStoredTimeStays) {
    DateServer server;
    struct Case {
        const char* what;
        DateServer::Reply reply;
    };
    // The first reply carries a correct Date, so only its status can rule it out. The last names
    // the right moment in ISO form, which is not the form of an HTTP Date header.
    const Case cases[] = {
        {"an error status", {.status = 503, .date = testing_support::HttpDateText(kNow)}},
        {"no Date header", {.status = 200, .date = std::nullopt}},
        {"a garbled Date", {.status = 200, .date = "yesterday at noon"}},
        {"a Date in an unknown form", {.status = 200, .date = "2026-12-23T16:11:22Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetReply(c.reply);
        // With these defaults a usable answer would pay 13,124, so a wallet at 0 shows that the
        // reply was turned down. The kept time leaves the absence to be paid at a later start.
        EconomyScene game(StoreWith({}, server.Url()));
        const std::string before = StoredTime(game);
        StartAndWait(game);
        EXPECT_EQ(game.Wallet().money.ToString(), "0");
        EXPECT_EQ(ADs::_instance->moneyToAdd.ToString(), "0");
        EXPECT_EQ(StoredTime(game), before);
    }
}

// Two starts fail in different ways, one with a refused connection and one with HTTP switched off.
// The third must still pay for all 125 minutes, which it can only do if neither failure touched
// the stored time.
TEST_F(OfflineEarningsTest, WithoutNetworkNothingIsPaidAndTheNextStartPaysTheWholeInterval) {
    TempFolder folder;
    {
        Preferences store = Preferences::OpenFile(folder / "progress.db");
        Save(store, {}, "http://127.0.0.1:1/"); // nobody listens there
    }
    {
        EconomyScene game(Preferences::OpenFile(folder / "progress.db"));
        StartAndWait(game);
        EXPECT_EQ(game.Wallet().money.ToString(), "0");
    }
    {
        EconomyScene offline(Preferences::OpenFile(folder / "progress.db"));
        StartAndWait(offline, HttpMode::Off);
        EXPECT_EQ(offline.Wallet().money.ToString(), "0");
    }
    DateServer server;
    server.AnswerWithTime(kNow);
    Preferences store = Preferences::OpenFile(folder / "progress.db");
    // Only the address is changed. The stored time has to be the one saved at the beginning.
    store.SetString("TIME_SERVER", server.Url());
    EconomyScene game(std::move(store));
    StartAndWait(game);
    EXPECT_EQ(game.Wallet().money.ToString(), "13124");
}

TEST_F(OfflineEarningsTest, AServerThatNeverAnswersHoldsUpNoFrameAndTheGameClosesPromptly) {
    SilentServer server;
    const auto started = std::chrono::steady_clock::now();
    {
        // The scene is destroyed inside the timed section, so the limit also covers closing the
        // game while its request is still open.
        EconomyScene game(StoreWith({}, server.Url()));
        StartAndWait(game, HttpMode::Background);
        game.Seconds(3.0f);
        // 2.5 and 3 seconds are 150 + 180 = 330 frames. They must all run without an answer, and
        // with the closing take under 4 seconds of real time, less than the 5.5 they stand for.
        EXPECT_EQ(game.scene.time.frameCount, 330);
        EXPECT_EQ(game.Wallet().money.ToString(), "0");
        EXPECT_EQ(StoredTime(game), FormatIso8601Utc(kNow - kWorkedExampleAway));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(OfflineEarningsTest, AStoredTimeServerThatIsRefusedFallsBackToTheDefaultWithALogLine) {
    LogCapture log;
    EconomyScene game(StoreWith({}, "http://example.com/"));
    // HTTP is off, so falling back to the default server sends no request from the test.
    StartAndWait(game, HttpMode::Off);
    EXPECT_NE(log.Text().find("TIME_SERVER \"http://example.com/\" is refused"), std::string::npos)
        << log.Text();
}

// Killed right after the payment, before the periodic save of the money: the next start has it.
TEST_F(OfflineEarningsTest, PaymentKeptWhenKilledBeforeThePeriodicSave) {
    DateServer server;
    server.AnswerWithTime(kNow);
    TempFolder folder;
    {
        Preferences store = Preferences::OpenFile(folder / "progress.db");
        Save(store, {}, server.Url());
    }
    // The game runs in a child process because it is going to be killed. The store was closed
    // before the fork, so the child opens the file for itself, and it reaches the parent's server
    // through the stored address.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EconomyScene game(Preferences::OpenFile(folder / "progress.db"));
        game.scene.CreateObject("LifetimeStats").AddComponent<LifetimeStats>();
        StartAndWait(game);
        if (game.Wallet().money.ToString() != "13124") {
            // Leaves at once without running the test framework's exit code a second time in the
            // child. An ordinary exit is not a death by signal, so the parent's assertion fails
            // and prints the status.
            _exit(3);
        }
        // Killed once the payment has reached the file, which takes moments, not a save.
        game.scene.preferences.Flush();
        // SIGKILL cannot be caught, so no destructor and no quit handling can store anything more.
        // What the parent finds was written by the payment itself.
        raise(SIGKILL);
    }
    int status = 0;
    // Waits for the child's death before the file is opened again, so the two processes never use
    // the store at once.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not reach the payment: " << status;

    Preferences store = Preferences::OpenFile(folder / "progress.db");
    EXPECT_EQ(store.GetString("MONEY"), "13124");
    EXPECT_EQ(store.GetString("OLD_LOGIN_TIME"), "2026-12-23T16:11:22Z");
    // The statistics of the payment reach the store with it.
    EXPECT_EQ(store.GetString("STAT_MONEY_OFFLINE"), "13124");
    // The statistic holds the credited minutes, 7,500 seconds, and not the 7,540 that really
    // passed.
    EXPECT_EQ(store.GetInt("STAT_SECONDS_AWAY"), 125 * 60);
}

} // namespace
} // namespace hailstone
