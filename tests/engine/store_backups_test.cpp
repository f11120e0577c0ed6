/*
 * Checks how copies of a Preferences store are written, named, listed and thinned out. WriteBackup
 * and WriteDailyBackupIfDue put them in a backups folder beside the store and take the current
 * time as an argument, so a test can step through days at once. The time and kind of a copy are
 * part of its file name; BackupTime reads the time back, and ListBackups gives one kind from
 * oldest to newest.
 */
#include "engine/store/preferences.hpp"
#include "engine/store/store_backups.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

constexpr std::time_t kDecember23 = 1798042282; // 2026-12-23T16:11:22Z

TEST(StoreBackups, ACopyIsNamedByTimeAndKindAndOpensAsTheStore) {
    const testing_support::TempFolder folder;
    Preferences store = Preferences::OpenFile(folder / "preferences.sqlite3");
    store.SetInt("CURRENT_LEVEL", 12);
    store.SetString("MONEY", "900");

    const auto copy = WriteBackup(store, folder.Path(), kImportBackup, kDecember23);
    EXPECT_EQ(copy, folder / "backups" / "2026-12-23T16-11-22Z-import.sqlite");
    EXPECT_EQ(Preferences::ReadSnapshot(copy), store.AllEntries());
    // Two within one second each get a file of their own, in the order they were made.
    const auto second = WriteBackup(store, folder.Path(), kImportBackup, kDecember23);
    EXPECT_EQ(second.filename(), "2026-12-23T16-11-22Z-import-2.sqlite");
    // Sorting the names as plain text would put the second copy first, because the '-' in
    // "-import-2" comes before the '.' in "-import.sqlite".
    EXPECT_EQ(ListBackups(folder.Path(), kImportBackup), (std::vector{copy, second}));
}

TEST(StoreBackups, EachKindKeepsItsNewestCopies) {
    const testing_support::TempFolder folder;
    const Preferences store = Preferences::OpenFile(folder / "preferences.sqlite3");
    constexpr BackupKind kOther{"other", 2};
    std::vector<std::filesystem::path> made;
    for (int i = 0; i < 12; ++i) {
        made.push_back(WriteBackup(store, folder.Path(), kImportBackup, kDecember23 + 100 * i));
    }
    WriteBackup(store, folder.Path(), kOther, kDecember23);
    testing_support::WriteFile(folder / "backups" / "notes.txt", "kept");

    // Twelve copies were made and the two oldest are gone, which leaves ten.
    EXPECT_EQ(ListBackups(folder.Path(), kImportBackup), std::vector(made.begin() + 2, made.end()));
    EXPECT_EQ(ListBackups(folder.Path(), kOther).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "backups" / "notes.txt"));
}

constexpr std::time_t kHour = 60 * 60;

TEST(StoreBackups, AWeekOfDailyStartsLeavesTheNewestSevenCopiesAsOneFileEach) {
    const testing_support::TempFolder folder;
    Preferences store = Preferences::OpenFile(folder / "preferences.sqlite3");
    EXPECT_FALSE(WriteDailyBackupIfDue(store, folder.Path(), kDecember23))
        << "an empty store is not worth a copy";
    std::vector<std::filesystem::path> made;
    for (int day = 0; day < 9; ++day) {
        store.SetInt("CURRENT_LEVEL", day);
        // From the second day on, this is exactly 24 hours after the last copy, the earliest
        // moment at which a new one is due.
        const std::time_t morning = kDecember23 + day * 24 * kHour;
        const auto copy = WriteDailyBackupIfDue(store, folder.Path(), morning);
        ASSERT_TRUE(copy) << "day " << day;
        made.push_back(*copy);
        // Starting again the same day makes no second copy, nor does one a second short of 24 h.
        EXPECT_FALSE(WriteDailyBackupIfDue(store, folder.Path(), morning + 3 * kHour));
        EXPECT_FALSE(WriteDailyBackupIfDue(store, folder.Path(), morning + 24 * kHour - 1));
    }
    const auto kept = ListBackups(folder.Path(), kDailyBackup);
    EXPECT_EQ(kept, std::vector(made.end() - 7, made.end()));
    EXPECT_EQ(Preferences::ReadSnapshot(kept.back()), store.AllEntries());
    // Reading a copy leaves nothing beside it.
    std::size_t files = 0;
    // The count comes after ReadSnapshot because opening an SQLite file can create companion files
    // next to it. The store itself lies one folder up and is not counted.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder / "backups")) {
        ++files;
    }
    EXPECT_EQ(files, 7u);
}

TEST(StoreBackups, AClockSetBackMakesADailyCopyAtOnce) {
    const testing_support::TempFolder folder;
    Preferences store = Preferences::OpenFile(folder / "preferences.sqlite3");
    store.SetInt("CURRENT_LEVEL", 3);
    ASSERT_TRUE(WriteDailyBackupIfDue(store, folder.Path(), kDecember23));
    // The newest copy is now an hour ahead of the clock. Waiting until 24 hours after it would
    // mean 25 hours without a copy.
    EXPECT_TRUE(WriteDailyBackupIfDue(store, folder.Path(), kDecember23 - kHour));
}

TEST(StoreBackups, TheTimeOfACopyIsReadFromItsName) {
    // Only the file name matters, and no such file has to exist. The folder, the kind and a
    // trailing number do not change the time; a name without a time, or with a month of 13, gives
    // no value.
    EXPECT_EQ(BackupTime("x/2026-12-23T16-11-22Z-daily.sqlite"), kDecember23);
    EXPECT_EQ(BackupTime("2026-12-23T16-11-22Z-import-2.sqlite"), kDecember23);
    EXPECT_FALSE(BackupTime("notes.txt"));
    EXPECT_FALSE(BackupTime("2026-13-23T16-11-22Z-daily.sqlite"));
}

} // namespace
} // namespace hailstone
