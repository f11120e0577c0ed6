/*
 * Tests how changes to preferences are merged and how a writer commits them to SQLite. A batch
 * holds rows by key, a missing value meaning deletion, and a later batch is absorbed into an
 * earlier one. The writer tests submit such batches and then look at the table, once through a
 * second connection that can also stall the writer's commits, and once through the writer's own
 * connection.
 */
#include "engine/store/preference_writer.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace hailstone {
namespace {

using testing_support::TempFolder;

// A batch of one change; nullopt stands for deleting the key.
PreferenceChanges Setting(const std::string& key, std::optional<PreferenceValue> value) {
    PreferenceChanges changes;
    changes.rows.emplace(key, std::move(value));
    return changes;
}

TEST(PreferenceChangesTest, LaterChangesWinAndAClearDropsWhatCameBefore) {
    PreferenceChanges changes = Setting("A", 1);
    changes.Absorb(Setting("B", std::string("b")));
    changes.Absorb(Setting("A", std::nullopt));
    changes.Absorb(Setting("A", 3));
    // The deletion stays as a row of its own: the file may still hold C, so the commit has to be
    // told to remove it.
    changes.Absorb(Setting("C", std::nullopt));
    EXPECT_FALSE(changes.clearFirst);
    EXPECT_EQ(changes.rows,
              (decltype(changes.rows){{"A", 3}, {"B", std::string("b")}, {"C", std::nullopt}}));

    PreferenceChanges clear;
    clear.clearFirst = true;
    // The clear empties the rows gathered so far and sets the flag; the B that follows is kept, to
    // be written after the clearing.
    changes.Absorb(std::move(clear));
    changes.Absorb(Setting("B", 4));
    EXPECT_TRUE(changes.clearFirst);
    EXPECT_EQ(changes.rows, (decltype(changes.rows){{"B", 4}}));
}

// A store's file with its table, and a second connection that can hold its write lock.
class WriterFile {
public:
    explicit WriterFile(const std::filesystem::path& path) : path_(path) {
        sqlite3_open(path.c_str(), &reader_);
        sqlite3_exec(reader_,
                     "PRAGMA journal_mode=WAL; CREATE TABLE preferences (key TEXT PRIMARY KEY "
                     "NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
    }
    WriterFile(const WriterFile&) = delete;
    WriterFile& operator=(const WriterFile&) = delete;
    ~WriterFile() { sqlite3_close(reader_); }

    PreferenceWriter::Connection Connect() const {
        sqlite3* raw = nullptr;
        sqlite3_open(path_.c_str(), &raw);
        // Lets a commit wait up to five seconds for the held lock instead of failing at once,
        // which the test below relies on.
        sqlite3_busy_timeout(raw, 5000);
        return PreferenceWriter::Connection(raw);
    }
    void HoldWriteLock() {
        // IMMEDIATE takes the write lock right away; a plain BEGIN would take it at the first
        // write.
        ASSERT_EQ(sqlite3_exec(reader_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Release() { sqlite3_exec(reader_, "ROLLBACK", nullptr, nullptr, nullptr); }

    std::string Value(const std::string& key) const {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(reader_, "SELECT value FROM preferences WHERE key = ?1", -1, &select,
                           nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value = "absent";
        if (sqlite3_step(select) == SQLITE_ROW) {
            // SQLite converts an integer to text here, so a stored 1000 reads as "1000". The text
            // is copied before finalize frees it.
            value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        }
        sqlite3_finalize(select);
        return value;
    }

private:
    std::filesystem::path path_;
    sqlite3* reader_ = nullptr;
};

// While a commit waits for the file, whatever is written meanwhile piles up and goes in one
// commit, each key with its last value.
TEST(PreferenceWriterTest, WritesMadeDuringACommitGoTogetherInTheNext) {
    TempFolder folder;
    WriterFile file(folder / "store.sqlite3");
    // Declared last and so destroyed first, while the file and its folder still exist.
    PreferenceWriter writer(file.Connect(), true);

    file.HoldWriteLock();
    writer.Submit(Setting("LEVEL", 1)); // its commit now waits for the lock
    for (int level = 2; level <= 1000; ++level) {
        writer.Submit(Setting("LEVEL", level));
        writer.Submit(Setting("MONEY", std::to_string(level)));
    }
    EXPECT_EQ(file.Value("LEVEL"), "absent");
    file.Release();

    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(file.Value("LEVEL"), "1000");
    EXPECT_EQ(file.Value("MONEY"), "1000");
    EXPECT_LE(writer.Commits(), 2); // the waiting one, then everything else at once
}

TEST(PreferenceWriterTest, AWriterInMemoryCommitsAtOnce) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    sqlite3_exec(raw, "CREATE TABLE preferences (key TEXT PRIMARY KEY, value ANY) STRICT", nullptr,
                 nullptr, nullptr);
    PreferenceWriter writer{PreferenceWriter::Connection(raw), false};
    writer.Submit(Setting("SOUND", 1));
    EXPECT_EQ(writer.Commits(), 1);
    int rows = 0;
    // A database in memory belongs to its connection, so the row can be looked up only through the
    // writer's own.
    writer.WithConnection([&rows](sqlite3* db) {
        sqlite3_exec(
            db, "SELECT value FROM preferences WHERE key = 'SOUND' AND value = 1",
            [](void* count, int, char**, char**) { return ++*static_cast<int*>(count), 0; }, &rows,
            nullptr);
    });
    EXPECT_EQ(rows, 1);
}

} // namespace
} // namespace hailstone
