// Commits the preferences store's changes to its database on a thread of its own, so that no
// save on the main thread waits for SQLite or the disk.
#pragma once

#include <atomic>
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

// Whether a writer may have a thread of its own: not in a page built without threads, where
// every commit runs inside the save that asked for it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWriterThreadAvailable = false;
#else
inline constexpr bool kWriterThreadAvailable = true;
#endif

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
// transaction (each key once, with its last value), taken as a whole when it is free again, on a
// connection that it owns and alone uses. The database also copies its log back into the file
// (the checkpoint, with its flushes to disk) inside those commits, so that too happens on the
// writer's thread.
//
// The submitting thread never waits for the writer: batches travel both ways on lists that take
// no lock, and each batch is freed by the thread that made it, once committed, so neither thread
// ever waits for a lock of the memory allocator that the other holds.
//
// A commit that the database refuses (disk full, file gone read-only, locked by another process)
// is logged as an error and its batches stay to be committed again with the next batch or Flush;
// a later change of the same key replaces theirs.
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
    // Commits what is still waiting (one try), then ends the thread and closes the connection.
    ~PreferenceWriter();

    // Hands `changes` over. On a writer with its own thread that is an allocation, a push onto a
    // list and a wake-up: it never waits for the writer, which may be mid-commit. Submit, Flush,
    // WithConnection and the destructor are called from one thread (the store's).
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

    // A batch on its way: in the list to the writer the newest first, in the writer's hands and
    // on the way back the oldest first.
    struct Handed {
        PreferenceChanges changes;
        std::uint64_t number; // counts the batches handed over, from 1
        Handed* link = nullptr;
    };
    // The batches of a commit merged: each key once, pointing at its last change.
    struct Merged;

    // Puts `changes` on the list to the writer and wakes it; returns its number.
    std::uint64_t Hand(PreferenceChanges&& changes);
    // Frees at most `most` of the batches that the writer has committed. Submitting thread only.
    void FreeCommitted(std::size_t most);
    void Run();
    // Commits the batches kept from a refused commit with `oldestFirst` after them, and keeps
    // them all again when this commit is refused.
    void CommitWith(Handed* oldestFirst);
    // One transaction with every change of `batch`; false, after logging why, when refused.
    bool Commit(const Merged& batch);
    bool Step(sqlite3_stmt* statement);

    // Declared first, so it is closed after the statements are finalised.
    Connection connection_;
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteEvery_;
    // Held while the connection is in use: by a commit, or by WithConnection.
    std::mutex connectionMutex_;

    std::atomic<Handed*> handed_{nullptr};    // to the writer, the newest first
    std::atomic<Handed*> committed_{nullptr}; // back from it, to be freed
    Handed* freeing_ = nullptr;               // committed, being freed: the submitting thread's
    std::uint64_t numbered_ = 0;              // the submitting thread's alone
    std::atomic<std::uint32_t> bell_{0};      // counted up after each hand-over and to stop
    std::atomic<bool> stopping_{false};
    // Batches of a refused commit, the oldest first, to be committed with the next: the
    // writer's alone (the submitting thread's, for a writer without a thread).
    Handed* kept_ = nullptr;

    std::mutex doneMutex_;
    std::condition_variable doneMoved_;
    std::uint64_t done_ = 0;           // the number of the newest batch committed or refused
    std::atomic<bool> refused_{false}; // the last commit was refused
    std::atomic<std::int64_t> commits_{0};
    std::thread thread_; // last: starts once everything above is ready
};

} // namespace hailstone
