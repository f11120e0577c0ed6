// The key-value store that keeps the player's progress between runs: 32-bit integers and strings
// by key, in an embedded SQLite database.
#pragma once

#include "engine/store/preference_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    bool operator==(const PreferenceEntry&) const = default;
};

// The keys a store reads from its file; the others stay there untouched and are never read into
// memory (an outside tool may have stored anything of any size under them). Empty: every key.
using KeyFilter = std::function<bool(std::string_view key)>;

// How a snapshot is read.
struct SnapshotReading {
    KeyFilter keeps;
    // False: a path that is itself a symbolic link is refused rather than followed.
    bool followLinks = true;
};

// Reads come from a copy in memory loaded at open, and a write changes that copy and hands the
// change to the store's own thread, which commits it to the database within moments (WAL,
// synchronous=NORMAL), together with whatever else was written meanwhile; a write of the value a
// key already holds touches nothing. So a save costs the frame a few microseconds and never
// waits: not for SQLite, the disk, or a lock the store's thread holds. A process killed in those
// moments loses the writes not yet committed; closing (destroying) the store commits everything
// first, and Flush does so on demand. The log is flushed to disk when it is copied into the
// database, so an operating-system crash or a power loss can undo the writes committed since the
// last copy (up to a few hundred pages of log), never damage the file. One open store per file at a
// time: writes by another connection made while this one is open are not seen by it. One thread
// at a time uses a store (the main thread; a loading thread that opens it hands it over when it
// ends).
//
// A write that the database refuses (disk full, file gone read-only) is logged as an error and
// tried again with the next commit; the value still reads back for the rest of the run, as
// callers treat a write as unable to fail.
class Preferences {
public:
    // A stored text longer than this (only an outside tool can have stored one) is read as absent,
    // with a log line: nothing the game keeps comes near it.
    static constexpr std::size_t kLongestText = 64 * 1024;

    // Opens or creates the store in `path` (its folder must exist). A file that is not a readable
    // store (not a database, damaged, or a database of another shape) is renamed beside itself
    // with ".unreadable-<UTC time>" appended, kept, reported through Log::Error, and a fresh store
    // is started in its place; it is never overwritten. Throws std::runtime_error when the file
    // cannot be opened at all (no permission, locked) or the unreadable one cannot be moved.
    // Only the keys `keeps` passes are loaded; the log notes how many others the file holds.
    static Preferences OpenFile(const std::filesystem::path& path, const KeyFilter& keeps = {});

    // Every entry of the store in `path` (that `reading.keeps` passes) as one consistent
    // snapshot, read through a connection that only reads, so it may be taken while a game writes
    // the same file. Nothing is moved aside or changed. A store in a folder this process may not
    // write is read through a copy of it in the temporary folder. Throws std::runtime_error when
    // the file cannot be read or is not a store.
    static std::vector<PreferenceEntry> ReadSnapshot(const std::filesystem::path& path,
                                                     const SnapshotReading& reading = {});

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

    // Runs `writes` (calls of the setters above) as one batch: all of them are committed in the
    // same transaction or, when `writes` throws, none, and the store reads as before; the
    // exception is passed on to the caller. Not reentrant.
    void WriteAtomically(const std::function<void()>& writes);

    // Waits until everything written so far is committed (or refused, and logged). True when the
    // file holds everything written; false when it holds older values (see HasUnsavedWrites).
    // For whatever reads or replaces the file behind the store.
    bool Flush();

    // True after a commit that the database refused, until one succeeds: what the store holds
    // on disk is then older than what the game stored. The refused writes are tried again with
    // the next write or Flush.
    bool HasUnsavedWrites() const;

    // Commits made so far: what was on disk has changed when this has (a page copies its files
    // to the browser's storage then).
    std::int64_t Commits() const;

    // Writes every entry the store holds (what it loaded and what was written since: not the keys
    // its filter left in the file) into a new database file at `target`, a store of the same
    // shape with a plain journal. Throws std::runtime_error when it cannot be written.
    void BackUpTo(const std::filesystem::path& target) const;

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& FilePath() const { return filePath_; }

private:
    using Connection = PreferenceWriter::Connection;

    Preferences(Connection connection, std::filesystem::path filePath, const KeyFilter& keeps = {});

    // Sets (or, without a value, deletes) `key` in the copy in memory and hands the change on.
    void Change(std::string_view key, std::optional<PreferenceValue> value);
    // Hands `changes` to the writer, or keeps them for the end of WriteAtomically.
    void Hand(PreferenceChanges&& changes);
    void LoadCache(sqlite3* connection, const KeyFilter& keeps);

    std::map<std::string, PreferenceValue, std::less<>> cache_;
    std::filesystem::path filePath_;
    bool inTransaction_ = false;
    PreferenceChanges transaction_; // what WriteAtomically will hand over
    // Each key's value before WriteAtomically first changed it (none: absent), to put back when
    // its writes throw.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> beforeTransaction_;
    std::unique_ptr<PreferenceWriter> writer_;
};

} // namespace hailstone
