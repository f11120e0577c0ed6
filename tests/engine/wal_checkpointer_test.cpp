#include "engine/wal_checkpointer.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace hailstone {
namespace {

using testing_support::TempFolder;

// A connection in the store's own mode, writing rows of a fixed size.
class Writer {
public:
    explicit Writer(const std::filesystem::path& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE rows (id INTEGER PRIMARY KEY, text TEXT)",
                     nullptr, nullptr, nullptr);
    }
    ~Writer() { sqlite3_close(db_); }
    sqlite3* Connection() const { return db_; }

    void CommitRow(int id) {
        const std::string sql = "INSERT INTO rows VALUES (" + std::to_string(id) + ", '" +
                                std::string(3000, 'x') + "')";
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    int RowCount() const {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM rows", -1, &count, nullptr);
        sqlite3_step(count);
        const int rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(WalCheckpointerTest, ALongLogIsCopiedIntoTheDatabaseWhileTheWriterGoesOn) {
    TempFolder folder;
    const std::filesystem::path path = folder / "store.sqlite3";
    Writer writer(path);
    WalCheckpointer checkpointer(writer.Connection(), path);
    const auto sizeBefore = std::filesystem::file_size(path);

    // Each row takes a page of its own: the log passes the mark.
    int rows = 0;
    while (rows < WalCheckpointer::kPagesBeforeCheckpoint + 10) {
        writer.CommitRow(++rows);
    }
    // The copy runs on its own thread; give it time, however busy the machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (checkpointer.Completed() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(checkpointer.Completed(), 1);
    EXPECT_GT(std::filesystem::file_size(path), sizeBefore + 50 * 4096);
    // Commits go on during and after it, and nothing is lost.
    for (int i = 0; i < 20; ++i) {
        writer.CommitRow(++rows);
    }
    EXPECT_EQ(writer.RowCount(), rows);
}

TEST(WalCheckpointerTest, ShortLogsWaitForTheMark) {
    TempFolder folder;
    const std::filesystem::path path = folder / "store.sqlite3";
    Writer writer(path);
    {
        WalCheckpointer checkpointer(writer.Connection(), path);
        for (int i = 1; i <= 10; ++i) {
            writer.CommitRow(i);
        }
        EXPECT_EQ(checkpointer.Completed(), 0);
    }
    EXPECT_EQ(writer.RowCount(), 10);
}

} // namespace
} // namespace hailstone
