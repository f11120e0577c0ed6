/*
 * Checks how the data folder is chosen, created and locked. The choice depends only on the two
 * strings passed in, so the tests leave the process environment alone. Folders on disk are made
 * inside a temporary folder for each test. The lock is tied to the lifetime of its object, so the
 * lock test uses a scope to decide when it is released.
 */
#include "engine/store/data_dir.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace hailstone {
namespace {

TEST(DataDirTest, TheEnvironmentNamesTheFolder) {
    // A null pointer stands for a variable that is not set.
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An absolute data home wins, even with no home set. One that is unset, empty or relative is
    // passed over in favour of .local/share under the home folder.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/hailstone"},
        {nullptr, "/home/ann", "/home/ann/.local/share/hailstone"},
        {"", "/home/ann", "/home/ann/.local/share/hailstone"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/hailstone"},
        {"/data", nullptr, "/data/hailstone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DataDirFromEnvironment(c.xdgDataHome, c.home), std::filesystem::path(c.expected));
    }
    EXPECT_THROW(DataDirFromEnvironment(nullptr, nullptr), std::runtime_error);
    // The relative path is passed over and the empty home counts as none, so there is nothing left
    // to choose.
    EXPECT_THROW(DataDirFromEnvironment("relative", ""), std::runtime_error);
}

TEST(DataDirTest, AChosenFolderIsCreatedWithItsParents) {
    testing_support::TempFolder folder;
    const std::filesystem::path chosen = folder / "a" / "b";
    EXPECT_EQ(PrepareDataDir(chosen), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(PrepareDataDir(chosen), chosen); // an existing folder is fine
    EXPECT_EQ(PreferencesFilePath(chosen), chosen / "preferences.sqlite3");
    EXPECT_EQ(LogFilePath(chosen), chosen / "hailstone.log");
}

TEST(DataDirTest, AFileInTheWayIsReported) {
    testing_support::TempFolder folder;
    testing_support::WriteFile(folder / "taken", "a file, not a folder");
    EXPECT_THROW(PrepareDataDir(folder / "taken"), std::runtime_error);
    EXPECT_THROW(PrepareDataDir(folder / "taken" / "below"), std::runtime_error);
    // The refusal leaves the file in the way as it was.
    EXPECT_EQ(testing_support::ReadFile(folder / "taken"), "a file, not a folder");
}

TEST(DataDirLock, OneHolderAtATimeAndTheSecondIsRefusedAtOnce) {
    const testing_support::TempFolder folder;
    {
        DataDirLock first = DataDirLock::Acquire(folder.Path());
        // Caught by hand rather than with EXPECT_THROW, because the message is checked as well.
        try {
            DataDirLock::Acquire(folder.Path());
            ADD_FAILURE() << "a second lock was granted";
        } catch (const std::runtime_error& refused) {
            const std::string message = refused.what();
            EXPECT_NE(message.find("the data folder " + folder.Path().string() + " is in use"),
                      std::string::npos)
                << message;
            // This process holds the lock itself, so its own id is the one reported: a second lock
            // is refused even within one process.
            EXPECT_NE(message.find("(process " + std::to_string(getpid()) + ")"), std::string::npos)
                << message;
        }
        // A lock moved to another owner stays held.
        const DataDirLock moved = std::move(first);
        // Ownership is now with `moved`; the emptied `first` must not let go of the lock.
        EXPECT_THROW(DataDirLock::Acquire(folder.Path()), std::runtime_error);
    }
    // Released with its holder.
    EXPECT_NO_THROW(DataDirLock::Acquire(folder.Path()));
}

} // namespace
} // namespace hailstone
