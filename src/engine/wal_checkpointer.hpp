// Moves the preferences store's write-ahead log into the database on a thread of its own, so
// that no save on the main thread waits for the disk.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace hailstone {

// SQLite in WAL mode appends each commit to the log and, by default, copies the log back into
// the database (a checkpoint, with its flush to disk) inside the commit that makes the log long:
// a stall of several milliseconds on the thread that saved. This takes the checkpoint away from
// the committing connection and runs it on its own connection and thread, without ever blocking
// the writer (a passive checkpoint copies what no reader still needs and leaves the rest for
// the next one). Nothing is lost meanwhile: every commit is in the log.
class WalCheckpointer {
public:
    // Commits that leave at least this many pages in the log ask for a checkpoint.
    static constexpr int kPagesBeforeCheckpoint = 256;

    // Opens its own connection to `path` and takes over the checkpoints of `writer`, a
    // connection to the same file in WAL mode. Throws std::runtime_error when the file cannot
    // be opened.
    WalCheckpointer(sqlite3* writer, const std::filesystem::path& path);
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;
    // Ends the thread after the checkpoint under way, if any. The writer must not commit after
    // this (it may already be closed); when the last connection closes, SQLite checkpoints what
    // is left.
    ~WalCheckpointer();

    // Checkpoints run so far, for tests and benchmarks.
    int Completed() const;

private:
    // Runs on the writer's thread after each commit: only a flag and a wake-up.
    static int AfterCommit(void* self, sqlite3* writer, const char* database, int pages);
    void Run();

    sqlite3* writer_;
    sqlite3* connection_ = nullptr; // used by the thread alone once it runs
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    int completed_ = 0;
    std::thread thread_; // last: starts once everything above is ready
};

} // namespace hailstone
