// Listing and restoring backups: what the list shows, that a restore brings a copy back after
// keeping the progress it replaces, and that it refuses what is not a sound backup of the folder.
#include "app/backup_commands.hpp"
#include "app/game_setup.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "engine/store/store_backups.hpp"
#include "support/temp_folder.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>

namespace hailstone {
namespace {

using testing_support::TempFolder;

// The copies' times count from here in steps of 86400 s, so one day later gives a name that starts
// with 2026-12-24T16-11-22Z.
constexpr std::time_t kDecember23 = 1798042282; // 2026-12-23T16:11:22Z

// Gives each test a temporary folder of its own and helpers that work on it. out_ and err_ gather
// the text of every call in a test, so a test empties them with str("") before it checks what a
// later call wrote.
class BackupCommandsTest : public ::testing::Test {
protected:
    // Opens the folder's preferences file again on each call, so a check does not rely on an
    // object from before the command ran.
    Preferences Store() { return Preferences::OpenFile(PreferencesFilePath(folder_.Path())); }

    // A daily copy of progress at `level` with `money`, made `days` after December 23.
    std::string DailyCopy(int32_t level, const std::string& money, int days) {
        // The values go into the live store first and are copied from there, so current progress
        // equals the copy until the test changes it.
        Preferences store = Store();
        store.SetInt("CURRENT_LEVEL", level);
        store.SetString("MONEY", money);
        return WriteBackup(store, folder_.Path(), kDailyBackup, kDecember23 + days * 86400)
            .filename()
            .string();
    }

    int Restore(const std::string& name) {
        return RunSaveRestore(folder_.Path(), name, out_, err_);
    }

    TempFolder folder_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(BackupCommandsTest, TheListShowsEachCopysTimeLevelAndMoneyOldestFirst) {
    // Having no copies is not a failure: the command still returns 0 and says so.
    EXPECT_EQ(RunSaveBackups(folder_.Path(), out_, err_), 0);
    EXPECT_NE(out_.str().find("No backups"), std::string::npos);
    DailyCopy(4, "1200", 1);
    DailyCopy(9, "88000", 2);
    out_.str("");
    EXPECT_EQ(RunSaveBackups(folder_.Path(), out_, err_), 0);
    const std::string list = out_.str();
    const auto first = list.find("2026-12-24T16-11-22Z-daily.sqlite");
    const auto second = list.find("2026-12-25T16-11-22Z-daily.sqlite");
    ASSERT_NE(first, std::string::npos) << list;
    ASSERT_NE(second, std::string::npos) << list;
    // Positions in one text: the smaller one was printed earlier.
    EXPECT_LT(first, second);
    EXPECT_NE(list.find("2026-12-24 16:11:22 UTC  level 4, money 1200"), std::string::npos);
    EXPECT_NE(list.find("level 9, money 88000"), std::string::npos);
}

TEST_F(BackupCommandsTest, ARestoreKeepsTheProgressItReplacesFirst) {
    const std::string monday = DailyCopy(4, "1200", 1);
    {
        // The block ends this store's life before the restore runs.
        Preferences store = Store();
        store.SetInt("CURRENT_LEVEL", 7);
        store.SetString("MONEY", "50");
        // A key the copy lacks; a restore that merged instead of replacing would leave it behind.
        store.SetInt("BALLDAMAGE", 3);
    }
    ASSERT_EQ(Restore(monday), 0) << err_.str();
    {
        const Preferences store = Store();
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL"), 4);
        EXPECT_EQ(store.GetString("MONEY"), "1200");
        EXPECT_FALSE(store.HasKey("BALLDAMAGE")) << "the copy is the whole progress";
    }
    // The restore made exactly one copy of its own kind, and it must hold level 7, the progress
    // from just before.
    const auto safety = ListBackups(folder_.Path(), kRestoreBackup);
    ASSERT_EQ(safety.size(), 1u);
    const auto before = Preferences::ReadSnapshot(safety[0]);
    EXPECT_NE(std::find(before.begin(), before.end(), PreferenceEntry{"CURRENT_LEVEL", 7}),
              before.end());
    // The safety copy restores in turn.
    ASSERT_EQ(Restore(safety[0].filename().string()), 0) << err_.str();
    EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), 7);
}

TEST_F(BackupCommandsTest, WhatIsNotASoundBackupOfTheFolderIsRefusedAndNothingChanges) {
    const std::string copy = DailyCopy(4, "1200", 1);
    Store().SetInt("CURRENT_LEVEL", 7);
    for (const std::string& name : {std::string("../preferences.sqlite3"), std::string("nothing"),
                                    (folder_ / "backups" / copy).string()}) {
        EXPECT_EQ(Restore(name), 1) << name;
    }
    EXPECT_NE(err_.str().find("no backup called"), std::string::npos);
    // A copy changed by hand passes the checks of an import, or is not restored.
    {
        Preferences changed = Preferences::OpenFile(folder_ / "backups" / copy);
        changed.SetInt("CURRENT_LEVEL", -5);
    }
    err_.str("");
    EXPECT_EQ(Restore(copy), 1);
    EXPECT_NE(err_.str().find("CURRENT_LEVEL"), std::string::npos) << err_.str();
    EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), 7);
    EXPECT_TRUE(ListBackups(folder_.Path(), kRestoreBackup).empty());
}

// A link planted in backups/ under a backup's name leads to a store outside the folder: it is
// neither listed nor restored, and a listed copy swapped for a link is refused when it is read.
TEST_F(BackupCommandsTest, ALinkInTheBackupsFolderIsNeitherListedNorFollowed) {
    const std::string copy = DailyCopy(4, "1200", 1);
    const TempFolder elsewhere;
    {
        Preferences outside = Preferences::OpenFile(elsewhere / "outside.sqlite3");
        outside.SetInt("CURRENT_LEVEL", 99);
        outside.SetString("MONEY", "999999");
    }
    const std::filesystem::path backups = folder_ / "backups";
    const std::string planted = "2026-12-30T00-00-00Z-import.sqlite";
    std::filesystem::create_symlink(elsewhere / "outside.sqlite3", backups / planted);
    Store().SetInt("CURRENT_LEVEL", 7);

    EXPECT_EQ(RunSaveBackups(folder_.Path(), out_, err_), 0);
    EXPECT_EQ(out_.str().find(planted), std::string::npos) << out_.str();
    EXPECT_EQ(Restore(planted), 1);
    EXPECT_NE(err_.str().find("no backup called"), std::string::npos) << err_.str();

    std::filesystem::rename(backups / copy, elsewhere / "moved.sqlite");
    std::filesystem::create_symlink(elsewhere / "outside.sqlite3", backups / copy);
    EXPECT_TRUE(ListBackups(folder_.Path(), kDailyBackup).empty());
    EXPECT_THROW(Preferences::ReadSnapshot(backups / copy, {.keeps = {}, .followLinks = false}),
                 std::runtime_error);
    EXPECT_EQ(Store().GetInt("CURRENT_LEVEL"), 7);
}

// An outside tool stored a huge text under a key the game does not know: the game never loads
// it, its backups leave it out, and the store keeps it untouched.
TEST_F(BackupCommandsTest, AHugeValueUnderAnUnknownKeyIsNeitherLoadedNorBackedUp) {
    {
        Preferences tool = Store();
        tool.SetInt("CURRENT_LEVEL", 5);
        tool.SetString("SOME_TOOLS_BLOB", std::string(32 * 1024 * 1024, 'z'));
    }
    Scene scene;
    {
        const GameFolder game = SetUpGame(scene, folder_.Path(), 1);
        EXPECT_FALSE(scene.preferences.HasKey("SOME_TOOLS_BLOB"));
        EXPECT_EQ(scene.preferences.GetInt("CURRENT_LEVEL"), 5);
        const std::vector<std::filesystem::path> daily = ListBackups(folder_.Path(), kDailyBackup);
        ASSERT_EQ(daily.size(), 1u);
        EXPECT_LT(std::filesystem::file_size(daily[0]), 256 * 1024u);
        const auto copied = Preferences::ReadSnapshot(daily[0]);
        EXPECT_TRUE(std::none_of(copied.begin(), copied.end(), [](const PreferenceEntry& entry) {
            return entry.key == "SOME_TOOLS_BLOB";
        }));
        scene.SendApplicationQuit();
    }
    Log::SetFile({});
    EXPECT_NE(testing_support::ReadFile(LogFilePath(folder_.Path()))
                  .find("left 1 keys the game does not keep unread in the store (the first: "
                        "\"SOME_TOOLS_BLOB\")"),
              std::string::npos);
    // The store itself still holds it as the tool left it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PreferencesFilePath(folder_.Path()).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* length = nullptr;
    sqlite3_prepare_v2(db, "SELECT length(value) FROM preferences WHERE key = 'SOME_TOOLS_BLOB'",
                       -1, &length, nullptr);
    EXPECT_EQ(sqlite3_step(length), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(length, 0), 32 * 1024 * 1024);
    sqlite3_finalize(length);
    sqlite3_close(db);
}

TEST_F(BackupCommandsTest, NoRestoreWhileAGamePlaysFromTheFolder) {
    const std::string copy = DailyCopy(4, "1200", 1);
    // The lock is held until the test ends, so the restore meets a folder in use.
    const DataDirLock game = DataDirLock::Acquire(folder_.Path());
    EXPECT_EQ(Restore(copy), 1);
    EXPECT_TRUE(ListBackups(folder_.Path(), kRestoreBackup).empty());
}

} // namespace
} // namespace hailstone
