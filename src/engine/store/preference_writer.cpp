/*
 * Writes preference changes to SQLite, on the calling thread or on a thread of its own. With its
 * own thread, Hand pushes a numbered batch onto a lock-free stack and rings a bell; Run takes the
 * whole stack, turns it oldest first and passes it to CommitWith, which joins it to batches
 * refused earlier and commits their net effect as one transaction. Committed batches travel back
 * over a second stack and are freed by later hand-overs. Flush hands over an empty batch and waits
 * for its number to be done.
 */
#include "engine/store/preference_writer.hpp"

#include "engine/core/log.hpp"

#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace hailstone {

// The net effect of a chain of batches. Keys and values are borrowed from those batches, so none
// of them may be freed while this is in use.
struct PreferenceWriter::Merged {
    bool clearFirst = false;
    std::map<std::string_view, const std::optional<PreferenceValue>*> rows;

    bool Empty() const { return !clearFirst && rows.empty(); }
};

namespace {

constexpr const char* kUpsert = "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteEvery = "DELETE FROM preferences";

// A commit may return thousands of batches when writes come faster than commits; each hand-over
// frees a few of them, so that no write pays for them all.
constexpr std::size_t kFreedPerHandOver = 4;

// A refusal names at most this many keys of each kind of change.
constexpr std::size_t kKeysNamed = 5;

// SQLite takes a null pointer as NULL, not as an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must outlive the
    // step; Step clears the binding afterwards.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

template <typename Batch>
void FreeChain(Batch* first) {
    while (first != nullptr) {
        Batch* next = first->link;
        delete first;
        first = next;
    }
}

} // namespace

void PreferenceChanges::Absorb(PreferenceChanges&& later) {
    // A later clear wipes whatever was held here, so nothing of it needs keeping.
    if (later.clearFirst) {
        *this = std::move(later);
        return;
    }
    // Moves over the keys that are new here; those left in `later` replace values held here.
    rows.merge(later.rows);
    // With LEVEL=1 held here and LEVEL=2, MONEY=5 coming later, merge takes MONEY over and leaves
    // LEVEL behind, whose value is replaced with 2.
    for (auto& [key, value] : later.rows) {
        rows.find(key)->second = std::move(value);
    }
    later.rows.clear();
}

void PreferenceWriter::ConnectionCloser::operator()(sqlite3* connection) const {
    // The v2 form may be called while prepared statements still exist; the connection then goes
    // away with the last of them, so the order of destruction does not matter.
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
        // Started only after the statements are prepared, since the thread commits with them.
        thread_ = std::thread([this] { Run(); });
#ifdef __linux__
        // Woken by a write, the thread would otherwise often take the writing thread's core at
        // once, stalling the frame it woke from; a batch thread waits for its turn instead.
        const sched_param normal{};
        pthread_setschedparam(thread_.native_handle(), SCHED_BATCH, &normal);
#endif
    }
}

PreferenceWriter::~PreferenceWriter() {
    // Gives refused batches a last try.
    Flush();
    if (thread_.joinable()) {
        // Set before the bell rings, so that the woken thread finds it. Run looks at it only when
        // no batch is waiting, so nothing handed over is skipped.
        stopping_.store(true);
        bell_.fetch_add(1);
        bell_.notify_one();
        thread_.join();
    }
    // The thread has been joined, so no more batches can come back.
    FreeCommitted(std::numeric_limits<std::size_t>::max());
    FreeChain(kept_); // refused at the last try, and logged
}

// Without a thread the commit is tried before this returns; with one, the caller only queues the
// changes.
void PreferenceWriter::Submit(PreferenceChanges&& changes) {
    if (thread_.joinable()) {
        Hand(std::move(changes));
    } else {
        CommitWith(new Handed{std::move(changes), ++numbered_});
    }
}

std::uint64_t PreferenceWriter::Hand(PreferenceChanges&& changes) {
    FreeCommitted(kFreedPerHandOver);
    auto* handed = new Handed{std::move(changes), ++numbered_, handed_.load()};
    // Read before the push, because afterwards the batch belongs to the writer thread.
    const std::uint64_t number = handed->number;
    // A failed exchange loads the current top into handed->link, so the next try is already linked
    // to it and the body stays empty.
    while (!handed_.compare_exchange_weak(handed->link, handed)) {
    }
    bell_.fetch_add(1);
    bell_.notify_one();
    return number;
}

void PreferenceWriter::FreeCommitted(std::size_t most) {
    for (std::size_t freed = 0; freed < most; ++freed) {
        if (freeing_ == nullptr) {
            // Takes the whole returned chain at once; from then on it is private to this side and
            // needs no atomics.
            freeing_ = committed_.exchange(nullptr);
            if (freeing_ == nullptr) {
                return;
            }
        }
        // The link is read and freeing_ moved on before the old batch is deleted.
        delete std::exchange(freeing_, freeing_->link);
    }
}

bool PreferenceWriter::Flush() {
    if (!thread_.joinable()) {
        if (kept_ != nullptr) {
            CommitWith(nullptr);
        }
        return !refused_.load();
    }
    // An empty batch too makes the writer take a turn: a refused commit is tried again, and the
    // turn ends after everything handed over before it.
    const std::uint64_t number = Hand({});
    std::unique_lock lock(doneMutex_);
    // The number is reached after a refused commit too, so a failing store makes Flush return
    // false, not hang.
    doneMoved_.wait(lock, [this, number] { return done_ >= number; });
    return !refused_.load();
}

bool PreferenceWriter::HasUnsavedWrites() const {
    // Tells how the latest commit try went; batches still queued do not count.
    return refused_.load();
}

std::int64_t PreferenceWriter::Commits() const {
    return commits_.load();
}

// Holding the mutex keeps the writer off the connection while `use` runs. `use` must not call
// Flush: the writer could be waiting for this mutex while Flush waits for the writer.
void PreferenceWriter::WithConnection(const std::function<void(sqlite3*)>& use) {
    Flush();
    const std::lock_guard lock(connectionMutex_);
    use(connection_.get());
}

void PreferenceWriter::Run() {
    while (true) {
        // Loaded before the stack is taken. The other way round, a batch pushed in between would
        // have its ring counted as already seen, and the thread would sleep with work waiting.
        const std::uint32_t rung = bell_.load();
        Handed* newest = handed_.exchange(nullptr);
        if (newest == nullptr) {
            if (stopping_.load()) {
                return;
            }
            bell_.wait(rung); // returns at once when rung since the load
            continue;
        }
        // The top was pushed last, so its number stands for the whole chain.
        const std::uint64_t taken = newest->number;
        Handed* oldest = nullptr;
        // Reverses the links, 3-2-1 into 1-2-3, because merging relies on later batches coming
        // later.
        while (newest != nullptr) {
            Handed* older = newest->link;
            newest->link = oldest;
            oldest = newest;
            newest = older;
        }
        CommitWith(oldest);
        {
            // Changed under the mutex, so that a waiter cannot miss it between testing done_ and
            // going to sleep.
            const std::lock_guard lock(doneMutex_);
            done_ = taken;
        }
        doneMoved_.notify_all();
    }
}

void PreferenceWriter::CommitWith(Handed* oldestFirst) {
    // Walks to the last link, or to kept_ itself when it is empty, so refused batches stay ahead
    // of newer ones.
    Handed** end = &kept_;
    while (*end != nullptr) {
        end = &(*end)->link;
    }
    *end = oldestFirst;

    Merged batch;
    for (const Handed* handed = kept_; handed != nullptr; handed = handed->link) {
        // LEVEL=1, then a clear with MONEY=5, then MONEY=7 come to one clear and MONEY=7; rows
        // from before a clear would be deleted anyway.
        if (handed->changes.clearFirst) {
            batch.clearFirst = true;
            batch.rows.clear();
        }
        for (const auto& [key, value] : handed->changes.rows) {
            batch.rows.insert_or_assign(key, &value);
        }
    }
    bool stored = true;
    if (!batch.Empty()) {
        const std::lock_guard use(connectionMutex_);
        stored = Commit(batch);
    }
    // A refused chain stays in kept_ and is merged again at the next commit. An empty net effect
    // counts as stored.
    refused_.store(!stored);
    if (!stored) {
        return;
    }
    if (!batch.Empty()) {
        commits_.fetch_add(1);
    }
    Handed* done = std::exchange(kept_, nullptr);
    if (!thread_.joinable()) {
        FreeChain(done);
        return;
    }
    // Back to the thread that allocated them, to be freed there.
    Handed* last = done;
    while (last->link != nullptr) {
        last = last->link;
    }
    // Puts the whole chain on top of those not yet collected. FreeCommitted takes everything in
    // one exchange and never pops single batches, so this loop cannot link to a freed one.
    last->link = committed_.load();
    while (!committed_.compare_exchange_weak(last->link, done)) {
    }
}

bool PreferenceWriter::Step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    // Makes the statement ready for its next row and drops its pointers to the bound texts; the
    // outcome is the one step gave.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

namespace {

// What `batch` does, as the error of a refused commit says it: storing "LEVEL", "MONEY".
template <typename Rows>
std::string Described(bool clearFirst, const Rows& rows) {
    std::string described = clearFirst ? "deleting every key" : "";
    for (const bool storing : {true, false}) {
        std::string keys;
        std::size_t count = 0;
        for (const auto& [key, value] : rows) {
            // Keys past the fifth are still counted but not named: seven stored keys give five
            // names "and 2 more".
            if (value->has_value() == storing && ++count <= kKeysNamed) {
                keys += (count == 1 ? "\"" : ", \"") + std::string(key) + "\"";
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

bool PreferenceWriter::Commit(const Merged& batch) {
    sqlite3* db = connection_.get();
    const auto run = [&] {
        // IMMEDIATE takes the write lock at the start, so a store locked by another writer refuses
        // before any row is touched.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        // Must come before the rows, or it would delete what they store.
        if (batch.clearFirst && !Step(deleteEvery_.get())) {
            return false;
        }
        for (const auto& [key, change] : batch.rows) {
            const std::optional<PreferenceValue>& value = *change;
            // A change without a value means deleting the key; its statement has only the first
            // parameter.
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
    // Copied before the rollback, which would replace the connection's error message.
    const std::string reason = sqlite3_errmsg(db);
    // Autocommit is off only inside a transaction; after a failed BEGIN, or an error at which
    // SQLite rolled back by itself, there is nothing to undo.
    if (sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Log::Error("preferences: " + Described(batch.clearFirst, batch.rows) + " failed: " + reason);
    return false;
}

} // namespace hailstone
