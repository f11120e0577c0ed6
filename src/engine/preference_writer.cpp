/*
 * Folds submitted changes into one waiting batch and writes that batch to SQLite as a single
 * transaction. Submit merges into `waiting_`; CommitWaiting takes the batch out and hands it to
 * Commit, on the thread in Run or directly in the caller when there is no thread. `mutex_` guards
 * the batch and the counters, `connectionMutex_` the connection, and CommitWaiting lets go of the
 * first before it takes the second, so callers can submit while the database works. A refused
 * batch goes back underneath whatever arrived meanwhile.
 */
#include "engine/preference_writer.hpp"

#include "engine/log.hpp"

#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace hailstone {
namespace {

constexpr const char* kUpsert = "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteEvery = "DELETE FROM preferences";

// A refusal names at most this many keys of each kind of change.
constexpr std::size_t kKeysNamed = 5;

// SQLite takes a null pointer as NULL, not as an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must stay alive
    // and unchanged until Step clears the bindings. Commit binds straight from the batch, which
    // outlives the step.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// What `batch` does, as the error of a refused commit says it: storing "LEVEL", "MONEY".
std::string Described(const PreferenceChanges& batch) {
    std::string described = batch.clearFirst ? "deleting every key" : "";
    for (const bool storing : {true, false}) {
        std::string keys;
        std::size_t count = 0;
        for (const auto& [key, value] : batch.rows) {
            // The count goes on past the limit although no more names are added: with 7 stored
            // keys the text names five and ends with " and 2 more".
            if (value.has_value() == storing && ++count <= kKeysNamed) {
                keys += (count == 1 ? "\"" : ", \"") + key + "\"";
            }
        }
        if (count > kKeysNamed) {
            keys += " and " + std::to_string(count - kKeysNamed) + " more";
        }
        if (count > 0) {
            described += (described.empty() ? "" : ", ") +
                         std::string(storing ? "storing " : "deleting ") + keys;
        }
    }
    return described;
}

} // namespace

void PreferenceChanges::Absorb(PreferenceChanges&& later) {
    if (later.clearFirst) {
        *this = std::move(later);
        return;
    }
    // Moves over the keys that are new here; those left in `later` replace values held here.
    rows.merge(later.rows);
    for (auto& [key, value] : later.rows) {
        rows.find(key)->second = std::move(value);
    }
    later.rows.clear();
}

void PreferenceWriter::ConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void PreferenceWriter::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceWriter::PreferenceWriter(Connection connection, bool onOwnThread)
    : connection_(std::move(connection)) {
    sqlite3* db = connection_.get();
    const auto prepare = [db](const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(std::string("preferences: preparing the store: ") +
                                     sqlite3_errmsg(db));
        }
        into.reset(raw);
    };
    prepare(kUpsert, upsert_);
    prepare(kDeleteOne, deleteOne_);
    prepare(kDeleteEvery, deleteEvery_);
    if (onOwnThread) {
        thread_ = std::thread([this] { Run(); });
    }
}

PreferenceWriter::~PreferenceWriter() {
    Flush();
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex so that Run cannot miss it between testing its condition and
            // going to sleep.
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
}

void PreferenceWriter::Submit(PreferenceChanges&& changes) {
    std::unique_lock lock(mutex_);
    waiting_.Absorb(std::move(changes));
    if (!thread_.joinable()) {
        CommitWaiting(lock);
        return;
    }
    ++asked_;
    lock.unlock();
    wake_.notify_one();
}

bool PreferenceWriter::Flush() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        if (!waiting_.Empty()) {
            CommitWaiting(lock);
        }
        return !refused_;
    }
    // Also when nothing waits: a commit under way must end, and a refused one is tried again.
    const std::uint64_t target = ++asked_;
    wake_.notify_one();
    // With `asked_` at 4 and a commit for 4 under way, the target is 5, so the end of that commit
    // (`done_` = 4) is not enough. The wait lasts for one more round of Run, which also takes up
    // changes put back by a refusal.
    committed_.wait(lock, [this, target] { return done_ >= target; });
    return !refused_;
}

bool PreferenceWriter::HasUnsavedWrites() const {
    const std::lock_guard lock(mutex_);
    return refused_;
}

std::int64_t PreferenceWriter::Commits() const {
    const std::lock_guard lock(mutex_);
    return commits_;
}

void PreferenceWriter::WithConnection(const std::function<void(sqlite3*)>& use) {
    Flush();
    const std::lock_guard lock(connectionMutex_);
    // `use` must not call Flush or WithConnection: it runs with `connectionMutex_` held, which a
    // commit needs too.
    use(connection_.get());
}

void PreferenceWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return asked_ > done_ || stopping_; });
        if (asked_ == done_) {
            return; // stopping, and everything asked for is served
        }
        // Remembered before the commit, which releases the mutex. If two Submits raise `asked_`
        // from 3 to 5 meanwhile, `done_` becomes 3 only, the wait above falls through and one more
        // commit serves both.
        const std::uint64_t serving = asked_;
        if (!waiting_.Empty()) {
            CommitWaiting(lock);
        }
        // Advances after a refusal too, so Flush returns and the thread sleeps until the next
        // request instead of retrying in a loop.
        done_ = serving;
        committed_.notify_all();
    }
}

void PreferenceWriter::CommitWaiting(std::unique_lock<std::mutex>& lock) {
    PreferenceChanges batch = std::exchange(waiting_, {});
    lock.unlock();
    bool stored = false;
    {
        const std::lock_guard use(connectionMutex_);
        stored = Commit(batch);
    }
    if (stored) {
        batch = {}; // freed before the lock is taken again, which a write may be waiting for
    }
    lock.lock();
    refused_ = !stored;
    if (stored) {
        ++commits_;
    } else {
        // What came in meanwhile is newer than the refused batch.
        batch.Absorb(std::move(waiting_));
        waiting_ = std::move(batch);
    }
}

bool PreferenceWriter::Step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

bool PreferenceWriter::Commit(const PreferenceChanges& batch) {
    sqlite3* db = connection_.get();
    const auto run = [&] {
        // IMMEDIATE takes the write lock up front, so a database locked by another process refuses
        // the batch here and not halfway through its rows.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        if (batch.clearFirst && !Step(deleteEvery_.get())) {
            return false;
        }
        for (const auto& [key, value] : batch.rows) {
            sqlite3_stmt* statement = value ? upsert_.get() : deleteOne_.get();
            BindText(statement, 1, key);
            if (const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr) {
                sqlite3_bind_int(statement, 2, *number);
            } else if (value) {
                BindText(statement, 2, std::get<std::string>(*value));
            }
            if (!Step(statement)) {
                return false;
            }
        }
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (run()) {
        return true;
    }
    // Copied now because ROLLBACK would replace the connection's error message.
    const std::string reason = sqlite3_errmsg(db);
    // Autocommit is off only while a transaction is open. It is on here when BEGIN itself failed
    // or SQLite already rolled back by itself, as it can on a full disk, and then there is nothing
    // to undo.
    if (sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Log::Error("preferences: " + Described(batch) + " failed: " + reason);
    return false;
}

} // namespace hailstone
