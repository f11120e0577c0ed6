// Commits the preferences store's changes to its database on a thread of its own, so that no
// save on the main thread waits for SQLite or the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace hailstone {

// A stored value keeps its type: an integer key never reads back as a string, nor the reverse.
using PreferenceValue = std::variant<std::int32_t, std::string>;

// Changes to the stored rows that are committed together. A key holds its newest change only (no
// value: the row is deleted), so repeated writes of a key cost one row; `clearFirst` deletes
// every row before the changes are applied.
struct PreferenceChanges {
    bool clearFirst = false;
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> rows;

    bool Empty() const { return !clearFirst && rows.empty(); }
    // Puts `later` on top of these: its value of a key wins, and its clear drops what came before.
    void Absorb(PreferenceChanges&& later);
};

// Takes batches of changes from the store and commits everything handed over so far in one
// transaction, taken as a whole when it is free again, on a connection that it owns and alone
// uses. The database also copies its log back into the file (the checkpoint, with its flushes to
// disk) inside those commits, so that too happens on the writer's thread.
//
// A commit that the database refuses (disk full, file gone read-only, locked by another process)
// is logged as an error and its changes stay to be committed again with the next batch or Flush,
// unless a later change of the same key replaces them.
class PreferenceWriter {
public:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

    // Takes over `connection`, which holds the store's table. A writer on a file commits on its
    // own thread; one on a database in memory, which nothing else can read and no disk slows,
    // commits inside Submit. Throws std::runtime_error when the statements cannot be prepared.
    PreferenceWriter(Connection connection, bool onOwnThread);
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;
    // Commits what is still waiting (once), then ends the thread and closes the connection.
    ~PreferenceWriter();

    // Hands `changes` over: a lock and a merge, no SQLite call, on a writer with its own thread.
    void Submit(PreferenceChanges&& changes);

    // Waits until everything submitted so far has been committed, or its commit was refused (and
    // logged). True when the database holds everything submitted.
    bool Flush();

    // True when the last commit was refused, so the database holds older values than the store.
    bool HasUnsavedWrites() const;

    // Runs `use` with the connection after a Flush, while no commit can run.
    void WithConnection(const std::function<void(sqlite3*)>& use);

    // Commits made so far (each of them one or more batches), for tests and benchmarks.
    std::int64_t Commits() const;

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void Run();
    // Takes what is waiting, commits it and keeps it again when it is refused. Mutex held on
    // entry and on return, released while the database works.
    void CommitWaiting(std::unique_lock<std::mutex>& lock);
    // One transaction with every change of `batch`; false, after logging why, when refused.
    bool Commit(const PreferenceChanges& batch);
    bool Step(sqlite3_stmt* statement);

    // Declared first, so it is closed after the statements are finalised.
    Connection connection_;
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteEvery_;
    // Held while the connection is in use: by a commit, or by WithConnection.
    std::mutex connectionMutex_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // something was submitted, a flush asked, or stopping
    std::condition_variable committed_; // a commit (or its refusal) is over
    PreferenceChanges waiting_;
    // Flushes and submissions ask for a commit by counting up `asked_`; the writer sets `done_` to
    // the count it has served once the commit is over.
    std::uint64_t asked_ = 0;
    std::uint64_t done_ = 0;
    bool refused_ = false; // the last commit was refused
    bool stopping_ = false;
    std::int64_t commits_ = 0;
    std::thread thread_; // last: starts once everything above is ready
};

} // namespace hailstone
