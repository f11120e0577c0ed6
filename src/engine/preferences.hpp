// The key-value store that keeps the player's progress between runs: 32-bit integers and strings
// by key, in an embedded SQLite database.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hailstone {

class WalCheckpointer;

// A stored value keeps its type: an integer key never reads back as a string, nor the reverse.
using PreferenceValue = std::variant<std::int32_t, std::string>;

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    bool operator==(const PreferenceEntry&) const = default;
};

// Every write is committed at once (WAL, synchronous=NORMAL), so a process that is killed keeps
// everything it wrote. The log is flushed to disk only when it is copied into the database, so
// an operating-system crash or a power loss can undo the writes made since the last copy (up to
// a few hundred pages of log), never damage the file. Reads come from a copy in memory loaded at
// open, and a write of the value a key already holds touches nothing. One open store per file at
// a time: writes by another connection made while this one is open are not seen by it. Main
// thread only; a store on a file copies its log into the database on a thread of its own, so a
// write waits for the disk only in the first commit after the log starts over, when SQLite
// flushes the log's new header: without that flush a power loss could replay old log pages over
// newer ones, which is why synchronous=OFF is not used.
//
// A write that the database refuses (disk full, file gone read-only) is logged as an error; the
// value still reads back for the rest of the run, as callers treat a write as unable to fail.
class Preferences {
public:
    // Opens or creates the store in `path` (its folder must exist). A file that is not a readable
    // store (not a database, damaged, or a database of another shape) is renamed beside itself
    // with ".unreadable-<UTC time>" appended, kept, reported through Log::Error, and a fresh store
    // is started in its place; it is never overwritten. Throws std::runtime_error when the file
    // cannot be opened at all (no permission, locked) or the unreadable one cannot be moved.
    static Preferences OpenFile(const std::filesystem::path& path);

    // Every entry of the store in `path` as one consistent snapshot, read through a connection
    // that only reads, so it may be taken while a game writes the same file. Nothing is moved
    // aside or changed. Throws std::runtime_error when the file cannot be read or is not a store.
    static std::vector<PreferenceEntry> ReadSnapshot(const std::filesystem::path& path);

    // An empty store that lives as long as the object; for tests and for runs that save nothing.
    static Preferences OpenInMemory();

    // The same as OpenInMemory().
    Preferences();
    Preferences(Preferences&&) noexcept;
    Preferences& operator=(Preferences&&) noexcept;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    // True when the key holds a value of either type.
    bool HasKey(std::string_view key) const;
    // The value under `key` with its own type; null when absent. Valid until the next write.
    const PreferenceValue* Find(std::string_view key) const;
    // The integer under `key`; `defaultValue` when the key is absent or holds a string.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    // The string under `key`; `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    // The game itself never deletes; these serve tools and tests.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every stored key with its value, ordered by key.
    std::vector<PreferenceEntry> AllEntries() const;

    // Runs `writes` (calls of the setters above) as one transaction: either all of them are
    // stored or, when `writes` throws or the database refuses one of them, none, and the store
    // reads as before. Inside it a refused write throws std::runtime_error instead of only being
    // logged. The exception is passed on to the caller. Not reentrant.
    void WriteAtomically(const std::function<void()>& writes);

    // True while a write that the database refused has not been made good by a later write of
    // the same key (or a later transaction that wrote it), and after a transaction that failed
    // until one succeeds: what the store holds on disk is then older than what the game stored. A
    // refused write is not skipped as unchanged when the same value is written again, so the next
    // save moment retries it.
    bool HasUnsavedWrites() const { return !unsaved_.empty() || refusedTransaction_; }

    // Copies the whole store, as committed, into a new database file at `target` with SQLite's
    // online backup. Throws std::runtime_error when it cannot be written.
    void BackUpTo(const std::filesystem::path& target) const;

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& FilePath() const { return filePath_; }

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Preferences(Connection connection, std::filesystem::path filePath);

    void Store(std::string_view key, const PreferenceValue& value);
    void Erase(const std::string& what, sqlite3_stmt* statement);
    void Execute(const char* sql);
    // Logs `what` failed, or throws it inside WriteAtomically.
    void ReportFailedWrite(const std::string& what) const;
    void LoadCache();

    // Declared first, so it is closed after the statements are finalised.
    Connection connection_;
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteEvery_;
    std::map<std::string, PreferenceValue, std::less<>> cache_;
    std::filesystem::path filePath_;
    bool inTransaction_ = false;
    std::set<std::string, std::less<>> unsaved_; // keys whose last write was refused
    std::set<std::string, std::less<>> writtenInTransaction_;
    bool refusedTransaction_ = false; // the last transaction failed
    // Last, so it stops before the connection it serves closes.
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

} // namespace hailstone
