#include "engine/preferences.hpp"
#include "engine/store_backups.hpp"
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

    EXPECT_EQ(ListBackups(folder.Path(), kImportBackup), std::vector(made.begin() + 2, made.end()));
    EXPECT_EQ(ListBackups(folder.Path(), kOther).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "backups" / "notes.txt"));
}

} // namespace
} // namespace hailstone
