// The preferences store over SQLite.
#include "engine/store/preferences.hpp"

#include "engine/core/log.hpp"
#include "engine/core/utc_time.hpp"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace hailstone {
namespace {

// STRICT with an ANY column keeps each value's own type, so an integer reads back as an integer.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS preferences ("
                                     "key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL"
                                     ") STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";

// The log is copied back into the database by the commit that leaves it this long, on the
// writer's thread: a short log keeps the work that an operating-system crash can undo small.
constexpr int kPagesBeforeCheckpoint = 256;

// How long a write waits for another process that holds the file (a save import, say).
constexpr int kBusyTimeoutMilliseconds = 2000;

// A failure of the database; `unreadable` marks a file that is not a store we can read, which
// is moved aside rather than reported.
class StoreError : public std::runtime_error {
public:
    StoreError(const std::string& message, bool isUnreadable, int sqliteCode = SQLITE_ERROR)
        : std::runtime_error(message), unreadable(isUnreadable), code(sqliteCode) {}
    bool unreadable;
    int code; // SQLite's extended result code
};

bool IsUnreadableCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void ThrowFailure(sqlite3* connection, const std::string& what) {
    if (connection == nullptr) {
        throw StoreError(what + ": out of memory", false);
    }
    const int code = sqlite3_extended_errcode(connection);
    throw StoreError(what + ": " + sqlite3_errmsg(connection), IsUnreadableCode(code), code);
}

std::string QuickCheck(sqlite3* connection) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) {
        ThrowFailure(connection, "checking the store");
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    const int result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW) {
        ThrowFailure(connection, "checking the store");
    }
    return reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
}

using OwnedStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

OwnedStatement Prepared(sqlite3* connection, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr) != SQLITE_OK) {
        ThrowFailure(connection, "checking the store");
    }
    return OwnedStatement(raw, &sqlite3_finalize);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr
               ? std::string(text,
                             static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string();
}

// What is wrong with the shape of the database, or nothing when it is a store of ours or holds
// nothing yet. Ours is exactly one table, "preferences", STRICT and WITHOUT ROWID, with the two
// columns key (TEXT, NOT NULL, the primary key) and value (ANY, NOT NULL). Anything else (a table
// without type checks, another column, another table) could hold values the store would misread.
std::string ShapeProblem(sqlite3* connection) {
    std::vector<std::string> objects;
    const OwnedStatement schema = Prepared(connection, "SELECT type, name FROM sqlite_schema");
    while (sqlite3_step(schema.get()) == SQLITE_ROW) {
        objects.push_back(ColumnText(schema.get(), 0) + " " + ColumnText(schema.get(), 1));
    }
    if (objects.empty()) {
        return {};
    }
    if (objects != std::vector<std::string>{"table preferences"}) {
        std::string listed;
        for (const std::string& object : objects) {
            listed += (listed.empty() ? "" : ", ") + object;
        }
        return "it holds " + listed + " instead of the one table preferences";
    }
    const OwnedStatement table =
        Prepared(connection, "SELECT strict, wr FROM pragma_table_list('preferences')");
    if (sqlite3_step(table.get()) != SQLITE_ROW || sqlite3_column_int(table.get(), 0) != 1 ||
        sqlite3_column_int(table.get(), 1) != 1) {
        return "its table preferences is not STRICT and WITHOUT ROWID";
    }
    const OwnedStatement columns = Prepared(
        connection, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('preferences')");
    std::vector<std::string> found;
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
        found.push_back(ColumnText(columns.get(), 0) + " " + ColumnText(columns.get(), 1) + " " +
                        std::to_string(sqlite3_column_int(columns.get(), 2)) + " " +
                        std::to_string(sqlite3_column_int(columns.get(), 3)));
    }
    if (found != std::vector<std::string>{"key TEXT 1 1", "value ANY 1 0"}) {
        return "its table preferences has other columns than key TEXT NOT NULL PRIMARY KEY and "
               "value ANY NOT NULL";
    }
    return {};
}

// Reads the file at `path` through a connection that only reads, which neither checkpoints nor
// removes the log beside the file, and throws a StoreError marked unreadable when it is not a
// store we can use. Nothing of the file changes, so it can be kept aside exactly as it was.
void CheckExistingFile(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> connection(raw, &sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        ThrowFailure(raw, "opening " + path.string());
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    if (const std::string verdict = QuickCheck(raw); verdict != "ok") {
        throw StoreError(path.string() + " is damaged: " + verdict, true);
    }
    if (const std::string problem = ShapeProblem(raw); !problem.empty()) {
        throw StoreError(path.string() + " is a database of something else: " + problem, true);
    }
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Renames the unreadable file, with its write-ahead log and index when they exist, to a name
// that no file has yet, so the copy stays openable as it was and nothing is overwritten.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    const std::string base = ".unreadable-" + UtcText(std::time(nullptr), "%Y%m%dT%H%M%SZ");
    std::filesystem::path target;
    for (int attempt = 1;; ++attempt) {
        target = WithSuffix(path, attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (!std::filesystem::exists(target) &&
            !std::filesystem::exists(WithSuffix(target, "-wal")) &&
            !std::filesystem::exists(WithSuffix(target, "-shm"))) {
            break;
        }
    }
    std::filesystem::rename(path, target);
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(path, companion);
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) {
            std::filesystem::rename(from, WithSuffix(target, companion));
        }
    }
    return target;
}

} // namespace

Preferences Preferences::OpenFile(const std::filesystem::path& path, const KeyFilter& keeps) {
    // One attempt: check a file that is there, then connect to write, set the journal up, load.
    const auto attempt = [&path, &keeps] {
        std::error_code absent;
        const std::uintmax_t size = std::filesystem::file_size(path, absent);
        std::error_code noLog;
        const std::uintmax_t logSize = std::filesystem::file_size(WithSuffix(path, "-wal"), noLog);
        if (!absent && size == 0 && (noLog || logSize == 0)) {
            // The store writes its header when it is created, before anything is stored: an
            // empty file was made or cut short by something else.
            throw StoreError(path.string() + " is empty (0 bytes)", true);
        }
        if (!absent) {
            CheckExistingFile(path);
        }
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        Connection connection(raw);
        if (opened != SQLITE_OK) {
            throw StoreError("opening " + path.string() + ": " +
                                 (raw != nullptr ? sqlite3_errmsg(raw) : "out of memory"),
                             false);
        }
        // SQLite falls back to reading only when it may not write; a store that keeps nothing
        // would lose the whole run's progress without a word.
        if (sqlite3_db_readonly(raw, "main") == 1) {
            throw StoreError(path.string() + " cannot be written", false);
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
        // NORMAL in WAL mode still keeps every commit when the process is killed.
        if (sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            ThrowFailure(raw, "opening " + path.string());
        }
        sqlite3_wal_autocheckpoint(raw, kPagesBeforeCheckpoint);
        return Preferences(std::move(connection), path, keeps);
    };

    try {
        return attempt();
    } catch (const StoreError& error) {
        if (!error.unreadable) {
            throw std::runtime_error(std::string("preferences: ") + error.what());
        }
        std::filesystem::path movedTo;
        try {
            movedTo = MoveAside(path);
        } catch (const std::filesystem::filesystem_error& moveError) {
            throw std::runtime_error("preferences: " + path.string() +
                                     " is not a readable store and cannot be moved aside (" +
                                     moveError.what() + "); move or delete it by hand");
        }
        Log::Error("preferences: " + path.string() + " is not a readable store (" + error.what() +
                   "); kept it as " + movedTo.string() + " and started a fresh one");
    }
    try {
        return attempt();
    } catch (const StoreError& error) {
        throw std::runtime_error(std::string("preferences: ") + error.what());
    }
}

Preferences Preferences::OpenInMemory() {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(":memory:", &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection connection(raw);
    if (opened != SQLITE_OK) {
        throw std::runtime_error("preferences: cannot open a store in memory");
    }
    return Preferences(std::move(connection), {});
}

Preferences::Preferences() : Preferences(OpenInMemory()) {}

Preferences::Preferences(Connection connection, std::filesystem::path filePath,
                         const KeyFilter& keeps)
    : filePath_(std::move(filePath)) {
    sqlite3* db = connection.get();
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        ThrowFailure(db, "creating the store");
    }
    LoadCache(db, keeps);
    writer_ = std::make_unique<PreferenceWriter>(std::move(connection),
                                                 !filePath_.empty() && kWriterThreadAvailable);
}

Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;
Preferences::~Preferences() = default;

namespace {

// The filter of a read as the SQL function hailstone_keeps(key), for the life of the object: a
// query that names it in its WHERE clause never reads the value of a key it leaves out.
class KeepsFunction {
public:
    static constexpr const char* kName = "hailstone_keeps";

    KeepsFunction(sqlite3* db, const KeyFilter& keeps) : db_(db) {
        if (sqlite3_create_function_v2(db, kName, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       const_cast<KeyFilter*>(&keeps), &Call, nullptr, nullptr,
                                       nullptr) != SQLITE_OK) {
            ThrowFailure(db, "reading the store");
        }
    }
    ~KeepsFunction() {
        sqlite3_create_function_v2(db_, kName, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    }
    KeepsFunction(const KeepsFunction&) = delete;
    KeepsFunction& operator=(const KeepsFunction&) = delete;

private:
    static void Call(sqlite3_context* context, int /*count*/, sqlite3_value** arguments) {
        const auto& keeps = *static_cast<const KeyFilter*>(sqlite3_user_data(context));
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
        const auto bytes = static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]));
        bool kept = false;
        try {
            kept = text != nullptr && keeps(std::string_view(text, bytes));
        } catch (...) {
            kept = false; // nothing may be thrown through SQLite
        }
        sqlite3_result_int(context, kept ? 1 : 0);
    }

    sqlite3* db_;
};

// Notes in the log how many keys `keeps` leaves unread in the file, if any.
void LogKeysLeftOut(sqlite3* db) {
    const OwnedStatement others =
        Prepared(db, "SELECT count(*), min(key) FROM preferences WHERE NOT hailstone_keeps(key)");
    if (sqlite3_step(others.get()) == SQLITE_ROW && sqlite3_column_int64(others.get(), 0) > 0) {
        Log::Debug("preferences: left " + std::to_string(sqlite3_column_int64(others.get(), 0)) +
                   " keys the game does not keep unread in the store (the first: \"" +
                   Log::Excerpt(ColumnText(others.get(), 1)) + "\")");
    }
}

// Every row of the table (that `keeps` passes, when given), each value with its own type. An
// integer beyond 32 bits is held at the nearest 32-bit value and anything neither integer nor text
// is left out; both are logged, as only an outside tool can have stored them.
std::vector<PreferenceEntry> ReadRows(sqlite3* db, const KeyFilter& keeps) {
    std::optional<KeepsFunction> function;
    if (keeps) {
        function.emplace(db, keeps);
        LogKeysLeftOut(db);
    }
    sqlite3_stmt* raw = nullptr;
    const char* select =
        keeps ? "SELECT key, value FROM preferences WHERE hailstone_keeps(key)" : kSelectAll;
    if (sqlite3_prepare_v2(db, select, -1, &raw, nullptr) != SQLITE_OK) {
        ThrowFailure(db, "reading the store");
    }
    const OwnedStatement statement(raw, &sqlite3_finalize);
    std::vector<PreferenceEntry> rows;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = ColumnText(raw, 0);
        const int type = sqlite3_column_type(raw, 1);
        if (type == SQLITE_TEXT) {
            const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(raw, 1));
            if (bytes > Preferences::kLongestText) {
                Log::Error("preferences: \"" + Log::Excerpt(key) + "\" holds a text of " +
                           std::to_string(bytes) + " bytes, more than the " +
                           std::to_string(Preferences::kLongestText) +
                           " a stored text may have; read as absent");
                continue;
            }
            rows.push_back({std::move(key), ColumnText(raw, 1)});
            continue;
        }
        if (type == SQLITE_INTEGER) {
            constexpr sqlite3_int64 kLeast = std::numeric_limits<std::int32_t>::min();
            constexpr sqlite3_int64 kMost = std::numeric_limits<std::int32_t>::max();
            const sqlite3_int64 number = sqlite3_column_int64(raw, 1);
            const sqlite3_int64 held = std::clamp(number, kLeast, kMost);
            if (held != number) {
                Log::Error("preferences: \"" + Log::Excerpt(key) + "\" holds " +
                           std::to_string(number) + ", beyond a 32-bit integer; read as " +
                           std::to_string(held));
            }
            rows.push_back({std::move(key), static_cast<std::int32_t>(held)});
            continue;
        }
        // A blob shows only its size: it may be anything, of any length.
        const std::string held =
            type == SQLITE_FLOAT
                ? ColumnText(raw, 1)
                : "a blob of " + std::to_string(sqlite3_column_bytes(raw, 1)) + " bytes";
        Log::Error("preferences: \"" + Log::Excerpt(key) + "\" holds " + held +
                   ", neither an integer nor a string; read as absent");
    }
    if (result != SQLITE_DONE) {
        ThrowFailure(db, "reading the store");
    }
    return rows;
}

bool HasStoreTable(sqlite3* db) {
    const OwnedStatement found =
        Prepared(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'");
    return sqlite3_step(found.get()) == SQLITE_ROW;
}

// Reads the store at `path` as ReadSnapshot does, named `shown` in messages; throws StoreError.
std::vector<PreferenceEntry> ReadSnapshotOnce(const std::filesystem::path& path,
                                              const std::string& shown,
                                              const SnapshotReading& reading) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX |
                      (reading.followLinks ? 0 : SQLITE_OPEN_NOFOLLOW);
    const int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> connection(raw, &sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        ThrowFailure(raw, "opening " + shown);
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    // One read transaction: the shape check and the rows see the same state of the file.
    if (sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ThrowFailure(raw, "reading " + shown);
    }
    if (const std::string problem = ShapeProblem(raw); !problem.empty()) {
        throw StoreError(shown + " is not a store of the game: " + problem, true);
    }
    std::vector<PreferenceEntry> rows;
    if (HasStoreTable(raw)) {
        rows = ReadRows(raw, reading.keeps);
    }
    std::sort(rows.begin(), rows.end(),
              [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.key < b.key; });
    return rows;
}

// A folder of its own under the system's temporary folder, removed with what it holds.
class ScratchCopyFolder {
public:
    ScratchCopyFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hailstone-snapshot-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw StoreError("cannot make a folder to copy the store into", false);
        }
        path_ = pattern;
    }
    ~ScratchCopyFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchCopyFolder(const ScratchCopyFolder&) = delete;
    ScratchCopyFolder& operator=(const ScratchCopyFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// True when the store at `path` failed to open or read (`code`) because this process may not
// write its folder: a reader of a store in write-ahead mode makes an index file beside it. A link
// that was refused is not that.
bool CannotReadInPlace(const std::filesystem::path& path, int code) {
    const int primary = code & 0xff;
    if ((primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY) ||
        code == SQLITE_CANTOPEN_SYMLINK) {
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    return faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 &&
           faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

// A reader of a store in write-ahead mode needs an index file beside it, which it cannot make in
// a folder it may not write: the store and its log are read from a copy instead. Nobody can be
// writing to a store in such a folder, so the copy is the store as it is.
std::vector<PreferenceEntry> ReadSnapshotThroughCopy(const std::filesystem::path& path,
                                                     const SnapshotReading& reading) {
    const ScratchCopyFolder scratch;
    const std::filesystem::path copy = scratch.Path() / "store.sqlite";
    try {
        std::filesystem::copy_file(path, copy);
        if (std::filesystem::exists(WithSuffix(path, "-wal"))) {
            std::filesystem::copy_file(WithSuffix(path, "-wal"), WithSuffix(copy, "-wal"));
        }
    } catch (const std::filesystem::filesystem_error& error) {
        throw StoreError("cannot copy " + path.string() + " to read it: " + error.what(), false);
    }
    return ReadSnapshotOnce(copy, path.string(), reading);
}

} // namespace

std::vector<PreferenceEntry> Preferences::ReadSnapshot(const std::filesystem::path& path,
                                                       const SnapshotReading& reading) {
    try {
        try {
            return ReadSnapshotOnce(path, path.string(), reading);
        } catch (const StoreError& error) {
            if (!CannotReadInPlace(path, error.code)) {
                throw;
            }
            return ReadSnapshotThroughCopy(path, reading);
        }
    } catch (const StoreError& error) {
        throw std::runtime_error(std::string("preferences: ") + error.what());
    }
}

void Preferences::LoadCache(sqlite3* connection, const KeyFilter& keeps) {
    std::map<std::string, PreferenceValue, std::less<>> loaded;
    for (PreferenceEntry& row : ReadRows(connection, keeps)) {
        loaded.insert_or_assign(std::move(row.key), std::move(row.value));
    }
    cache_ = std::move(loaded);
}

bool Preferences::HasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

const PreferenceValue* Preferences::Find(std::string_view key) const {
    const auto found = cache_.find(key);
    return found != cache_.end() ? &found->second : nullptr;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return defaultValue;
    }
    const auto* number = std::get_if<std::int32_t>(&found->second);
    return number != nullptr ? *number : defaultValue;
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Change(key, PreferenceValue(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return std::string(defaultValue);
    }
    const auto* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? *text : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Change(key, PreferenceValue(std::string(value)));
}

void Preferences::Change(std::string_view key, std::optional<PreferenceValue> value) {
    const auto found = cache_.find(key);
    const bool present = found != cache_.end();
    if (value ? present && found->second == *value : !present) {
        return;
    }
    if (inTransaction_) {
        beforeTransaction_.try_emplace(std::string(key),
                                       present ? std::optional(found->second) : std::nullopt);
    }
    PreferenceChanges change;
    change.rows.emplace(std::string(key), value);
    if (!value) {
        cache_.erase(found);
    } else if (present) {
        found->second = std::move(*value);
    } else {
        cache_.emplace(std::string(key), std::move(*value));
    }
    Hand(std::move(change));
}

void Preferences::Hand(PreferenceChanges&& changes) {
    if (inTransaction_) {
        transaction_.Absorb(std::move(changes));
    } else {
        writer_->Submit(std::move(changes));
    }
}

void Preferences::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void Preferences::DeleteAll() {
    if (cache_.empty()) {
        return;
    }
    if (inTransaction_) {
        for (const auto& [key, value] : cache_) {
            beforeTransaction_.try_emplace(key, value);
        }
    }
    cache_.clear();
    PreferenceChanges clear;
    clear.clearFirst = true;
    Hand(std::move(clear));
}

std::vector<PreferenceEntry> Preferences::AllEntries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        entries.push_back({key, value});
    }
    return entries;
}

void Preferences::WriteAtomically(const std::function<void()>& writes) {
    if (inTransaction_) {
        throw std::logic_error("Preferences::WriteAtomically cannot be nested; put every write "
                               "in the outer call");
    }
    inTransaction_ = true;
    try {
        writes();
    } catch (...) {
        inTransaction_ = false;
        for (auto& [key, before] : beforeTransaction_) {
            if (before) {
                cache_.insert_or_assign(key, std::move(*before));
            } else {
                cache_.erase(key);
            }
        }
        beforeTransaction_.clear();
        transaction_ = {};
        throw;
    }
    inTransaction_ = false;
    beforeTransaction_.clear();
    if (!transaction_.Empty()) {
        writer_->Submit(std::exchange(transaction_, {}));
    }
}

bool Preferences::Flush() {
    return writer_->Flush();
}

std::int64_t Preferences::Commits() const {
    return writer_->Commits();
}

bool Preferences::HasUnsavedWrites() const {
    return writer_->HasUnsavedWrites();
}

void Preferences::BackUpTo(const std::filesystem::path& target) const {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const Connection copy(raw);
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error("preferences: " + what + " " + target.string() +
                                 (raw != nullptr ? std::string(": ") + sqlite3_errmsg(raw) : ""));
    };
    if (opened != SQLITE_OK) {
        fail("cannot create the backup");
    }
    // What the game keeps, in one transaction; a new database has a plain journal, so the backup
    // is one file.
    if (sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot write the backup");
    }
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(raw, "INSERT INTO preferences (key, value) VALUES (?1, ?2)", -1, &insert,
                           nullptr) != SQLITE_OK) {
        fail("cannot write the backup");
    }
    const OwnedStatement statement(insert, &sqlite3_finalize);
    for (const auto& [key, value] : cache_) {
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(insert, 2, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) {
            fail("backing up to");
        }
    }
    if (sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("finishing the backup");
    }
}

} // namespace hailstone
