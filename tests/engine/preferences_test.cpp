/*
 * Exercises a key-value store both through its own getters and through the SQLite file behind it.
 * A write reads back from the store at once but reaches the file on another thread, so tests flush
 * or close the store before they look at the file. A second store, a snapshot or a raw SQLite
 * connection then shows what was committed. Further tests put unusable files in the store's place,
 * hold its write lock, or plant values it cannot represent, and check what it logs, keeps and
 * returns.
 */
#include "engine/store/preferences.hpp"
#include "support/temp_folder.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Gives each test a temporary folder of its own, so files set aside by one test are never counted
// by another.
class PreferencesFileTest : public ::testing::Test {
protected:
    std::filesystem::path StorePath() const { return folder_ / "preferences.sqlite3"; }

    // Every file in the folder whose name starts with the store's name and `marker`.
    std::vector<std::filesystem::path> FilesMarked(const std::string& marker) const {
        std::vector<std::filesystem::path> found;
        const std::string prefix = StorePath().filename().string() + marker;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            // Matches at position 0 only. The scratch databases that tests make in the same folder
            // have other names and so are not found.
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // The unreadable files kept aside, without the log and index that go with them.
    std::vector<std::filesystem::path> KeptFiles() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& path : FilesMarked(".unreadable-")) {
            const std::string name = path.filename().string();
            // A kept file's log is named after it with "-wal" added, so it carries the marker too
            // and would be counted as a second kept file.
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) {
                kept.push_back(path);
            }
        }
        return kept;
    }

    TempFolder folder_;
};

// Keys that must be stored exactly as given, never read as SQL.
const std::vector<std::string> kAwkwardKeys = {
    "SOUND", "QUEST_PROGRESSION_12", "", "it's", "x'); DROP TABLE preferences; --", "ünïcødé"};

TEST_F(PreferencesFileTest, ValuesAndTheirTypesSurviveAReopen) {
    {
        // The inner scope closes the store, which commits its writes; the one opened below has to
        // get them from the file.
        Preferences store = Preferences::OpenFile(StorePath());
        store.SetString("MONEY", "123456789012345678901234567890");
        store.SetInt("LOW", std::numeric_limits<std::int32_t>::min());
        store.SetInt("HIGH", std::numeric_limits<std::int32_t>::max());
        store.SetString("EMPTY", "");
        // The explicit length keeps the zero byte and the b after it; built from the literal
        // alone, the string would end at a.
        store.SetString("NUL", std::string("a\0b", 3));
        for (const std::string& key : kAwkwardKeys) {
            store.SetInt("awkward:" + key, 7);
            // Each key gets its own length in bytes, so values that landed under the wrong key
            // would mostly show: "SOUND" holds 5 and "it's" holds 4.
            store.SetInt(key, static_cast<std::int32_t>(key.size()));
        }
    }
    Preferences store = Preferences::OpenFile(StorePath());
    EXPECT_EQ(store.GetString("MONEY"), "123456789012345678901234567890");
    EXPECT_EQ(store.GetInt("LOW"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("HIGH"), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(store.HasKey("EMPTY"));
    EXPECT_EQ(store.GetString("EMPTY", "default"), "");
    EXPECT_EQ(store.GetString("NUL"), std::string("a\0b", 3));
    for (const std::string& key : kAwkwardKeys) {
        // The default of -1 can't be a length, so a key that was lost is told apart from one that
        // was stored.
        EXPECT_EQ(store.GetInt(key, -1), static_cast<std::int32_t>(key.size())) << key;
        EXPECT_EQ(store.GetInt("awkward:" + key), 7) << key;
    }
    // The integer stays an integer: it is not also readable as text, nor the text as a number.
    EXPECT_EQ(store.GetString("HIGH", "none"), "none");
    EXPECT_EQ(store.GetInt("MONEY", -1), -1);
}

TEST(PreferencesTest, AbsentKeysAndKeysOfTheOtherTypeGiveTheDefault) {
    Preferences store = Preferences::OpenInMemory();
    store.SetInt("NUMBER", 5);
    store.SetString("TEXT", "five");

    struct Case {
        const char* key;
        std::int32_t intDefault;
        std::int32_t expectedInt;
        const char* stringDefault;
        std::string expectedString;
        bool present;
    };
    // The rows with 42 and "fallback" show that the caller's default comes back, while the key of
    // the other type still counts as present: "TEXT" gives 42 as an integer and "five" as a
    // string.
    const Case cases[] = {
        {"ABSENT", 0, 0, "", "", false},
        {"ABSENT", 42, 42, "fallback", "fallback", false},
        {"NUMBER", 42, 5, "fallback", "fallback", true},
        {"TEXT", 42, 42, "fallback", "five", true},
        {"number", 42, 42, "fallback", "fallback", false}, // keys are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, c.intDefault), c.expectedInt);
        EXPECT_EQ(store.GetString(c.key, c.stringDefault), c.expectedString);
        EXPECT_EQ(store.HasKey(c.key), c.present);
    }
    EXPECT_EQ(store.GetInt("ABSENT"), 0);
    EXPECT_EQ(store.GetString("ABSENT"), "");
}

TEST_F(PreferencesFileTest, AWriteChangesTheTypeOfItsKey) {
    {
        Preferences store = Preferences::OpenFile(StorePath());
        store.SetInt("KEY", 3);
        store.SetString("KEY", "3");
    }
    Preferences store = Preferences::OpenFile(StorePath());
    EXPECT_EQ(store.GetString("KEY"), "3");
    // The old 3 is gone rather than kept beside the text: a key has one value, of one type.
    EXPECT_EQ(store.GetInt("KEY", -1), -1);
    EXPECT_EQ(store.AllEntries(), (std::vector<PreferenceEntry>{{"KEY", std::string("3")}}));
}

// Writes reach the file on the store's own thread; Flush waits for them, so whatever reads the
// file behind the store sees every write made before it.
TEST_F(PreferencesFileTest, AfterAFlushTheFileHoldsEveryWrite) {
    Preferences writer = Preferences::OpenFile(StorePath());
    writer.SetInt("CURRENT_LEVEL", 4);
    writer.SetString("MONEY", "900");
    for (int level = 5; level <= 500; ++level) {
        writer.SetInt("CURRENT_LEVEL", level); // each replaces the last, committed or not yet
    }
    // Deleting and setting the same key before the flush must keep their order; applied the other
    // way round, MONEY would be missing from the snapshot.
    writer.DeleteKey("MONEY");
    writer.SetString("MONEY", "901");
    EXPECT_TRUE(writer.Flush());

    EXPECT_EQ(
        Preferences::ReadSnapshot(StorePath()),
        (std::vector<PreferenceEntry>{{"CURRENT_LEVEL", 500}, {"MONEY", std::string("901")}}));
    // Opens the same file while the writer still has it open. The check below shows that a file in
    // use isn't taken for an unreadable one.
    EXPECT_EQ(Preferences::OpenFile(StorePath()).GetInt("CURRENT_LEVEL"), 500);
    EXPECT_TRUE(FilesMarked(".unreadable").empty());
}

// The game may close at any moment after a save: closing the store commits what is on its way.
TEST_F(PreferencesFileTest, AStoreClosedRightAfterItsWritesHasCommittedThemAll) {
    constexpr int kKeys = 2000;
    {
        Preferences store = Preferences::OpenFile(StorePath());
        for (int i = 0; i < kKeys; ++i) {
            store.SetInt("KEY" + std::to_string(i), i);
        }
        // Comes between two rounds over the same keys: it has to remove the integers of the first
        // round without touching the strings written after it.
        store.DeleteAll();
        for (int i = 0; i < kKeys; ++i) {
            store.SetString("KEY" + std::to_string(i), std::to_string(-i));
        }
    }
    std::vector<PreferenceEntry> expected;
    for (int i = 0; i < kKeys; ++i) {
        expected.push_back({"KEY" + std::to_string(i), std::to_string(-i)});
    }
    // Snapshots are ordered by key as text, so KEY10 comes before KEY2 and the counting order of
    // the loop won't do.
    std::sort(expected.begin(), expected.end(),
              [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.key < b.key; });
    // Compared inside EXPECT_TRUE so that a failure doesn't print two lists of 2000 entries.
    EXPECT_TRUE(Preferences::ReadSnapshot(StorePath()) == expected);
}

TEST_F(PreferencesFileTest, WritingTheValueAKeyHoldsTouchesNothing) {
    Preferences store = Preferences::OpenFile(StorePath());
    // Appends to the file name without a separator, giving preferences.sqlite3-wal, the name
    // SQLite uses for the write-ahead log.
    const std::filesystem::path log = std::filesystem::path(StorePath()) += "-wal";
    store.SetInt("SOUND", 1);
    store.SetString("MONEY", "10");
    store.Flush();
    // A commit appends pages to the log, so an unchanged size means nothing was committed. The
    // store has to stay open throughout: SQLite normally removes the log when the last connection
    // closes.
    const auto sizeAfterFirstWrites = std::filesystem::file_size(log);
    for (int i = 0; i < 50; ++i) {
        store.SetInt("SOUND", 1);
        store.SetString("MONEY", "10");
    }
    store.Flush();
    EXPECT_EQ(std::filesystem::file_size(log), sizeAfterFirstWrites);

    // The measure itself is sensitive: a changed value grows the log.
    store.SetInt("SOUND", 0);
    store.Flush();
    EXPECT_GT(std::filesystem::file_size(log), sizeAfterFirstWrites);
}

TEST(PreferencesTest, AllEntriesListsEveryKeyInOrderWithItsType) {
    Preferences store = Preferences::OpenInMemory();
    store.SetString("OLD_LOGIN_TIME", "2026-12-22 10:00:00");
    store.SetInt("BALLDAMAGE", 3);
    store.SetString("MONEY", "77");
    EXPECT_EQ(store.AllEntries(), (std::vector<PreferenceEntry>{
                                      {"BALLDAMAGE", 3},
                                      {"MONEY", std::string("77")},
                                      {"OLD_LOGIN_TIME", std::string("2026-12-22 10:00:00")},
                                  }));
}

TEST_F(PreferencesFileTest, DeletedKeysStayDeletedAfterAReopen) {
    {
        Preferences store = Preferences::OpenFile(StorePath());
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.DeleteKey("A");
        // Deleting a key that was never set is allowed and does nothing.
        store.DeleteKey("NEVER_SET");
        EXPECT_FALSE(store.HasKey("A"));
    }
    {
        Preferences store = Preferences::OpenFile(StorePath());
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_EQ(store.GetInt("B"), 2);
        store.DeleteAll();
    }
    // DeleteAll was the last call before the store closed, so the empty list also shows that
    // closing commits a clear.
    EXPECT_TRUE(Preferences::OpenFile(StorePath()).AllEntries().empty());
}

TEST_F(PreferencesFileTest, WriteAtomicallyStoresAllOrNothing) {
    Preferences store = Preferences::OpenFile(StorePath());
    store.SetInt("MAXBALLNUM", 1);

    // The exception reaches the caller after both writes are undone. MAXBALLNUM had already been
    // set to 9 inside the block, yet reads 1 again afterwards.
    EXPECT_THROW(store.WriteAtomically([&store] {
        store.SetInt("MAXBALLNUM", 9);
        store.SetString("MONEY", "5");
        throw std::runtime_error("refused halfway");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetInt("MAXBALLNUM"), 1);
    EXPECT_FALSE(store.HasKey("MONEY"));
    // Without this flush, a write that wrongly escaped the block could still be on its way and the
    // check of the file would miss it.
    store.Flush();
    EXPECT_EQ(Preferences::OpenFile(StorePath()).AllEntries(),
              (std::vector<PreferenceEntry>{{"MAXBALLNUM", 1}}));

    store.WriteAtomically([&store] {
        store.SetInt("MAXBALLNUM", 9);
        store.SetString("MONEY", "5");
    });
    store.Flush();
    EXPECT_EQ(Preferences::OpenFile(StorePath()).AllEntries(),
              (std::vector<PreferenceEntry>{{"MAXBALLNUM", 9}, {"MONEY", std::string("5")}}));

    // An atomic write can't be nested. The inner call throws, the error passes through the outer
    // one, and the 9 stored earlier stays.
    EXPECT_THROW(store.WriteAtomically([&store] { store.WriteAtomically([] {}); }),
                 std::logic_error);
    EXPECT_EQ(store.GetInt("MAXBALLNUM"), 9);
}

// Writes a real store, then keeps only its first page's header with junk after it.
std::string DamagedDatabase(const std::filesystem::path& scratch) {
    {
        Preferences store = Preferences::OpenFile(scratch);
        for (int i = 0; i < 200; ++i) {
            // 200 values of 100 bytes are over 20,000 bytes, so the database spans several pages
            // and there is plenty to damage.
            store.SetString("KEY" + std::to_string(i), std::string(100, 'x'));
        }
    }
    // Read after the store has closed, when SQLite has moved the log's contents into the main
    // file.
    std::string bytes = ReadFile(scratch);
    // The header of an SQLite file is its first 100 bytes. Left whole, it makes the file still
    // look like a database, so the damage shows only when the pages are read.
    for (std::size_t i = 100; i < bytes.size(); ++i) {
        // Junk worked out from the position, so each run damages the file alike: byte 100 becomes
        // 700 modulo 256, which is 188.
        bytes[i] = static_cast<char>(i * 7);
    }
    return bytes;
}

// A database that is readable but is not a store of ours, made by `sql`.
std::string ForeignDatabase(const std::filesystem::path& scratch, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed before reading, so that the returned bytes are the finished file.
    sqlite3_close(db);
    return ReadFile(scratch);
}

TEST_F(PreferencesFileTest, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // The contents go from plain text, through a broken database, to sound databases whose table
    // differs from the store's in a single respect. An exact match of the schema is needed, since
    // the last kinds could be opened and queried without an SQLite error.
    const Case cases[] = {
        {"text", "this is not a database\n"},
        {"damaged", DamagedDatabase(folder_ / "damaged.scratch")},
        {"foreign", ForeignDatabase(folder_ / "foreign.scratch",
                                    "CREATE TABLE preferences (name TEXT, colour TEXT)")},
        // Without STRICT a value keeps no type of its own: "5" and 5 would read alike.
        {"not strict", ForeignDatabase(folder_ / "loose.scratch",
                                       "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                                       "value ANY NOT NULL); INSERT INTO preferences "
                                       "VALUES ('CURRENT_LEVEL', '7')")},
        {"another column",
         ForeignDatabase(folder_ / "wide.scratch",
                         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT "
                         "NULL, note TEXT) STRICT, WITHOUT ROWID")},
        {"another table",
         ForeignDatabase(folder_ / "more.scratch",
                         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT "
                         "NULL) STRICT, WITHOUT ROWID; CREATE TABLE extra (x INTEGER)")},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty marker matches the store itself, its log and index, and the files kept from the
        // previous case, so the count of one kept file below holds for this case alone.
        for (const auto& old : FilesMarked("")) {
            std::filesystem::remove(old);
        }
        WriteFile(StorePath(), c.contents);

        ::testing::internal::CaptureStderr();
        Preferences store = Preferences::OpenFile(StorePath());
        const std::string logged = ::testing::internal::GetCapturedStderr();

        EXPECT_NE(logged.find("not a readable store"), std::string::npos) << logged;
        EXPECT_TRUE(store.AllEntries().empty());
        store.SetInt("CURRENT_LEVEL", 2);
        store.Flush();
        // Reopening shows that the fresh store is itself valid and isn't set aside in turn.
        EXPECT_EQ(Preferences::OpenFile(StorePath()).GetInt("CURRENT_LEVEL"), 2);

        const auto kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        // Byte for byte the same: the old file is moved aside before anything is written in its
        // place.
        EXPECT_TRUE(ReadFile(kept.front()) == c.contents) << "the kept file differs";
    }
}

// A log left beside an unreadable file belongs to it; replayed into the fresh store it would
// bring the old pages back.
TEST_F(PreferencesFileTest, TheWriteAheadLogMovesAsideWithItsFile) {
    const std::filesystem::path log = std::filesystem::path(StorePath()) += "-wal";
    WriteFile(StorePath(), "not a database");
    WriteFile(log, "the log of that file");

    Preferences store = Preferences::OpenFile(StorePath());
    store.SetInt("SOUND", 1);
    store.Flush();

    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept.front()), "not a database");
    // The log takes the kept file's new name plus "-wal", so SQLite would still find the two as a
    // pair.
    EXPECT_EQ(ReadFile(std::filesystem::path(kept.front()) += "-wal"), "the log of that file");
    EXPECT_EQ(Preferences::OpenFile(StorePath()).GetInt("SOUND"), 1);
}

TEST_F(PreferencesFileTest, AMovedAsideFileIsNeverOverwritten) {
    // Twice within the same second: the second copy needs a name of its own.
    WriteFile(StorePath(), "first unreadable file");
    Preferences::OpenFile(StorePath());
    // Removes the fresh store that the first opening left here, so that the second bad file can
    // take its place.
    std::filesystem::remove(StorePath());
    WriteFile(StorePath(), "second unreadable file");
    Preferences::OpenFile(StorePath());

    std::vector<std::string> contents;
    for (const auto& kept : KeptFiles()) {
        contents.push_back(ReadFile(kept));
    }
    // Directory iteration has no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"first unreadable file", "second unreadable file"}));
}

// Setting a file aside is for contents that can be read but are no store. When the path can't be
// opened at all, opening throws, and neither creates the missing folder nor moves the directory
// found there.
TEST_F(PreferencesFileTest, AFileThatCannotBeOpenedIsReportedAndLeftAlone) {
    const std::filesystem::path inMissingFolder = folder_ / "missing" / "preferences.sqlite3";
    EXPECT_THROW(Preferences::OpenFile(inMissingFolder), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(inMissingFolder.parent_path()));

    const std::filesystem::path aFolder = folder_ / "folder";
    std::filesystem::create_directory(aFolder);
    EXPECT_THROW(Preferences::OpenFile(aFolder), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
}

// Holds the write lock of the store's file from a second connection, so every write of the store
// under test is refused (after its wait for the lock) until the holder lets go.
class WriteBlocker {
public:
    explicit WriteBlocker(const std::filesystem::path& path) {
        sqlite3_open(path.c_str(), &db_);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and can't
        // be used in a constructor.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    WriteBlocker(const WriteBlocker&) = delete;
    WriteBlocker& operator=(const WriteBlocker&) = delete;
    // Closing the connection rolls back its open transaction and so frees the lock.
    ~WriteBlocker() { sqlite3_close(db_); }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(PreferencesFileTest, ARefusedWriteIsReportedStillReadsBackAndIsCommittedLater) {
    Preferences store = Preferences::OpenFile(StorePath());
    store.SetInt("CURRENT_LEVEL", 1);
    // Puts the 1 into the file before the lock is taken, so the snapshot below has an old value to
    // show.
    store.Flush();
    {
        const WriteBlocker blocker(StorePath());
        ::testing::internal::CaptureStderr();
        store.SetInt("CURRENT_LEVEL", 2);
        store.WriteAtomically([&store] { store.SetString("MONEY", "10"); });
        // Reports the failure after the wait for the lock has run out. The setters before it don't
        // throw, as the commit happens elsewhere.
        EXPECT_FALSE(store.Flush());
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("storing \"CURRENT_LEVEL\""), std::string::npos) << logged;
        EXPECT_NE(logged.find("failed: database is locked"), std::string::npos) << logged;
        EXPECT_TRUE(store.HasUnsavedWrites());
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL"), 2); // the run goes on with what it stored
        EXPECT_EQ(store.GetString("MONEY"), "10");
        // In write-ahead mode readers aren't blocked by a writer, so the snapshot works under the
        // lock and shows the last committed state.
        EXPECT_EQ(Preferences::ReadSnapshot(StorePath()),
                  (std::vector<PreferenceEntry>{{"CURRENT_LEVEL", 1}}));
    }
    // Nothing new is written, yet the refused writes are kept and go with the next commit.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnsavedWrites());
    EXPECT_EQ(Preferences::ReadSnapshot(StorePath()),
              (std::vector<PreferenceEntry>{{"CURRENT_LEVEL", 2}, {"MONEY", std::string("10")}}));
}

TEST_F(PreferencesFileTest, ASnapshotIsReadBesideAnOpenStoreAndChangesNothing) {
    Preferences store = Preferences::OpenFile(StorePath());
    store.SetInt("SOUND", 1);
    store.SetString("MONEY", "5");
    store.Flush();
    EXPECT_EQ(Preferences::ReadSnapshot(StorePath()),
              (std::vector<PreferenceEntry>{{"MONEY", std::string("5")}, {"SOUND", 1}}));
    store.SetInt("SOUND", 0);
    store.Flush();
    // SOUND sorts after MONEY, so it is the last entry.
    EXPECT_EQ(Preferences::ReadSnapshot(StorePath()).back(), (PreferenceEntry{"SOUND", 0}));

    // A file that is not a store is reported and left where it is.
    const auto foreign = folder_ / "foreign.sqlite3";
    const std::string contents = ForeignDatabase(foreign, "CREATE TABLE t (x)");
    EXPECT_THROW(Preferences::ReadSnapshot(foreign), std::runtime_error);
    EXPECT_EQ(ReadFile(foreign), contents);
}

TEST_F(PreferencesFileTest, IntegersBeyond32BitsAreHeldAtTheNearestAndLogged) {
    // Creates the file with its table and closes it again, ready for the rows added by hand below.
    Preferences::OpenFile(StorePath()).SetInt("SOUND", 0);
    {
        sqlite3* db = nullptr;
        sqlite3_open(StorePath().c_str(), &db);
        // The first two are one past either end of the 32-bit range and are brought back to its
        // limits. The real number and the blob have no counterpart in the store, so their keys
        // read as absent.
        sqlite3_exec(db,
                     "INSERT INTO preferences VALUES ('BIG', 2147483648), ('SMALL', -2147483649), "
                     "('REAL', 2.5), ('BLOB', x'00')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ::testing::internal::CaptureStderr();
    const Preferences store = Preferences::OpenFile(StorePath());
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("BIG"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("SMALL"), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(store.HasKey("REAL"));
    EXPECT_FALSE(store.HasKey("BLOB"));
    EXPECT_NE(logged.find("\"BIG\" holds 2147483648, beyond a 32-bit integer; read as 2147483647"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("\"REAL\" holds 2.5, neither an integer nor a string"), std::string::npos)
        << logged;
}

TEST_F(PreferencesFileTest, ATextPastTheLongestIsReadAsAbsentAndLogged) {
    {
        Preferences store = Preferences::OpenFile(StorePath());
        // The limit itself is still accepted; one byte more is not. The message checked below
        // gives that longer size as 65537, so the limit is 65536.
        store.SetString("LONGEST", std::string(Preferences::kLongestText, 'l'));
        // Writing the longer text isn't refused; the limit acts when the file is read at the next
        // opening.
        store.SetString("TOO_LONG", std::string(Preferences::kLongestText + 1, 't'));
    }
    ::testing::internal::CaptureStderr();
    const Preferences store = Preferences::OpenFile(StorePath());
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetString("LONGEST").size(), Preferences::kLongestText);
    EXPECT_FALSE(store.HasKey("TOO_LONG"));
    EXPECT_NE(logged.find("\"TOO_LONG\" holds a text of 65537 bytes"), std::string::npos) << logged;
    // The log names the key and the size but must not repeat the text, which alone would be 64
    // times this bound.
    EXPECT_LT(logged.size(), 1024u);
}

TEST(PreferencesTest, StoresInMemoryAreSeparate) {
    Preferences first = Preferences::OpenInMemory();
    // A store made by default has no file either and shares nothing with the first.
    Preferences second;
    first.SetInt("SOUND", 1);
    EXPECT_FALSE(second.HasKey("SOUND"));
    EXPECT_TRUE(first.FilePath().empty());

    // Moving hands over the contents; the source isn't used again after this.
    Preferences moved = std::move(first);
    EXPECT_EQ(moved.GetInt("SOUND"), 1);
}

} // namespace
} // namespace hailstone
