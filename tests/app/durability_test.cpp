// Progress survives the process being killed at any moment: a headless game on one data folder is
// killed with SIGKILL again and again, and after each kill the store must be sound and hold at
// least what it had committed just before.
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"
#include "support/temp_folder.hpp"

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <variant>
#include <vector>

extern char** environ;

namespace hailstone {
namespace {

constexpr std::array<const char*, 6> kTrackKeys{"MAXBALLNUM", "BALLDAMAGE", "TAPDAMAGE",
                                                "BALLSPEED",  "OFFLINE",    "FIRERATE"};

// The part of the progress that play only ever raises, except money, which a purchase lowers
// together with raising a track.
struct Progress {
    std::int32_t level = 0;
    std::array<std::int32_t, kTrackKeys.size()> tracks{};
    Decimal money;
};

Progress ProgressIn(const std::vector<PreferenceEntry>& entries) {
    Progress progress;
    for (const PreferenceEntry& entry : entries) {
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
            if (entry.key == "CURRENT_LEVEL") {
                progress.level = *number;
            }
            for (std::size_t i = 0; i < kTrackKeys.size(); ++i) {
                if (entry.key == kTrackKeys[i]) {
                    progress.tracks[i] = *number;
                }
            }
        } else if (entry.key == "MONEY") {
            progress.money = Decimal::Parse(std::get<std::string>(entry.value));
        }
    }
    return progress;
}

// What the store on disk holds, read as the game would read it at its next start: through a
// connection that may write, so the write-ahead log is recovered, after an integrity check.
std::vector<PreferenceEntry> RecoveredEntries(const std::filesystem::path& store) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    EXPECT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    return Preferences::ReadSnapshot(store);
}

pid_t StartGame(const std::filesystem::path& dataDir) {
    const std::string folder = dataDir.string();
    std::vector<std::string> arguments{HAILSTONE_EXECUTABLE, "--headless", "--seconds", "1000000",
                                       "--data-dir",         folder};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

TEST(Durability, KilledAtRandomMomentsTheStoreKeepsEverythingCommitted) {
    constexpr int kRounds = 30;
    const testing_support::TempFolder folder;
    const std::filesystem::path store = PreferencesFilePath(folder.Path());
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> milliseconds(20, 400);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t game = StartGame(folder.Path());
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
        // What is committed now must survive the kill that follows at once.
        std::vector<PreferenceEntry> committed;
        if (std::filesystem::exists(store)) {
            try {
                committed = Preferences::ReadSnapshot(store);
            } catch (const std::runtime_error& busy) {
                ADD_FAILURE() << busy.what();
            }
        }
        kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before its kill, status " << status;

        const Progress before = ProgressIn(committed);
        const Progress after = ProgressIn(RecoveredEntries(store));
        EXPECT_GE(after.level, before.level);
        for (std::size_t i = 0; i < kTrackKeys.size(); ++i) {
            EXPECT_GE(after.tracks[i], before.tracks[i]) << kTrackKeys[i];
        }
        if (after.tracks == before.tracks) {
            EXPECT_GE(after.money, before.money);
        }
    }
    // The rounds played: the progress grew.
    EXPECT_GT(ProgressIn(RecoveredEntries(store)).money, Decimal(0));
}

} // namespace
} // namespace hailstone
