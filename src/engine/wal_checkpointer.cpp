/*
 * Lets a writer's commits trigger checkpoints that run on a second thread and connection. The
 * commit hook only sets a flag under the mutex and wakes Run, which does the disk work with the
 * mutex released. The connection must be open before the thread starts and stay open until it has
 * been joined.
 */
#include "engine/wal_checkpointer.hpp"

#include "engine/log.hpp"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace hailstone {

WalCheckpointer::WalCheckpointer(sqlite3* writer, const std::filesystem::path& path)
    : writer_(writer) {
    const int opened = sqlite3_open_v2(path.c_str(), &connection_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection learns that the file keeps a log only when it first reads it.
    if (opened != SQLITE_OK || sqlite3_exec(connection_, "PRAGMA journal_mode=WAL", nullptr,
                                            nullptr, nullptr) != SQLITE_OK) {
        // Copied before the close, because the message belongs to the connection.
        const std::string reason =
            connection_ != nullptr ? sqlite3_errmsg(connection_) : "out of memory";
        sqlite3_close_v2(connection_);
        throw std::runtime_error("preferences: opening " + path.string() +
                                 " for checkpoints: " + reason);
    }
    // Replaces the writer's own automatic checkpoint.
    sqlite3_wal_hook(writer_, &WalCheckpointer::AfterCommit, this);
    thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Run may still be using the connection, so it is closed only after the join.
    thread_.join();
    sqlite3_close_v2(connection_);
}

int WalCheckpointer::Completed() const {
    const std::lock_guard lock(mutex_);
    return completed_;
}

int WalCheckpointer::AfterCommit(void* self, sqlite3* /*writer*/, const char* /*database*/,
                                 int pages) {
    if (pages >= kPagesBeforeCheckpoint) {
        auto& checkpointer = *static_cast<WalCheckpointer*>(self);
        {
            const std::lock_guard lock(checkpointer.mutex_);
            // Requests made before the thread wakes merge into one checkpoint.
            checkpointer.requested_ = true;
        }
        checkpointer.wake_.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) {
            return;
        }
        // Cleared before the checkpoint, so a commit arriving while it runs asks for another
        // round.
        requested_ = false;
        lock.unlock();
        int logPages = 0;
        int copiedPages = 0;
        const int result = sqlite3_wal_checkpoint_v2(
            connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
        // Busy is no error for a checkpoint that never waits for other connections.
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            // The log keeps every commit; the next request tries again.
            Log::Error(std::string("preferences: checkpoint failed: ") +
                       sqlite3_errmsg(connection_));
        }
        lock.lock();
        // Busy and failed attempts count too.
        ++completed_;
    }
}

} // namespace hailstone
