// The preferences store over SQLite.
#include "engine/preferences.hpp"

#include "engine/log.hpp"
#include "engine/wal_checkpointer.hpp"

#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace hailstone {
namespace {

// STRICT with an ANY column keeps each value's own type, so an integer reads back as an integer.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS preferences ("
                                     "key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL"
                                     ") STRICT, WITHOUT ROWID";
// Serves LoadCache and, only prepared and not run, HasOurShapeOrIsEmpty as the test for our table;
// a change of the columns here changes which files count as a store.
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";
constexpr const char* kUpsert = "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteEvery = "DELETE FROM preferences";

// How long a write waits for another process that holds the file (a save import, say).
constexpr int kBusyTimeoutMilliseconds = 2000;

// A failure of the database; `unreadable` marks a file that is not a store we can read, which
// is moved aside rather than reported.
class StoreError : public std::runtime_error {
public:
    StoreError(const std::string& message, bool isUnreadable)
        : std::runtime_error(message), unreadable(isUnreadable) {}
    bool unreadable;
};

// An extended result code carries its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff gives 11, SQLITE_CORRUPT. Other failures, such as a lock or a missing permission,
// say nothing about the content, so they must not get the file moved aside.
bool IsUnreadableCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Turns the connection's latest error into a StoreError, so it has to be called before any other
// SQLite call on that connection. A null connection is what sqlite3_open_v2 leaves when it cannot
// allocate one.
[[noreturn]] void ThrowFailure(sqlite3* connection, const std::string& what) {
    if (connection == nullptr) {
        throw StoreError(what + ": out of memory", false);
    }
    const int code = sqlite3_errcode(connection);
    throw StoreError(what + ": " + sqlite3_errmsg(connection), IsUnreadableCode(code));
}

// SQLite takes a null pointer as NULL, not as an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLite keeps this pointer and makes no copy (SQLITE_STATIC). The callers' key and value have
    // to live until StepWrite has run, which clears the bindings.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// Steps a write statement once and leaves it ready for the next use.
bool StepWrite(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

// Returns the first row of the check: "ok" for a sound file, otherwise the first problem found. A
// file that is no database at all fails earlier, in the prepare or the step, and ThrowFailure
// marks it unreadable through its SQLITE_NOTADB code.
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

// True for a store of ours and for a database with nothing in it yet.
bool HasOurShapeOrIsEmpty(sqlite3* connection) {
    sqlite3_stmt* raw = nullptr;
    // Preparing compiles the query against the schema without reading a row, so it succeeds when a
    // table `preferences` with columns `key` and `value` exists. An empty database fails here and
    // is recognised below by its schema having no entries.
    if (sqlite3_prepare_v2(connection, kSelectAll, -1, &raw, nullptr) == SQLITE_OK) {
        sqlite3_finalize(raw);
        return true;
    }
    if (sqlite3_prepare_v2(connection, "SELECT count(*) FROM sqlite_schema", -1, &raw, nullptr) !=
        SQLITE_OK) {
        ThrowFailure(connection, "checking the store");
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        ThrowFailure(connection, "checking the store");
    }
    return sqlite3_column_int(raw, 0) == 0;
}

// Reads the file at `path` through a connection that only reads, which neither checkpoints nor
// removes the log beside the file, and throws a StoreError marked unreadable when it is not a
// store we can use. Nothing of the file changes, so it can be kept aside exactly as it was.
void CheckExistingFile(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Takes ownership before the result is checked, because a failed open usually still hands back
    // a connection that must be closed, and ThrowFailure needs it for the message.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> connection(raw, &sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        ThrowFailure(raw, "opening " + path.string());
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    if (const std::string verdict = QuickCheck(raw); verdict != "ok") {
        throw StoreError(path.string() + " is damaged: " + verdict, true);
    }
    if (!HasOurShapeOrIsEmpty(raw)) {
        throw StoreError(path.string() + " is a database of something else", true);
    }
}

std::string UtcTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    // `+=` appends to the name itself, where `/=` would add a path separator: "store.db" and
    // "-wal" give "store.db-wal", the name under which SQLite looks for the log.
    result += suffix;
    return result;
}

// Renames the unreadable file, with its write-ahead log and index when they exist, to a name
// that no file has yet, so the copy stays openable as it was and nothing is overwritten.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    const std::string base = ".unreadable-" + UtcTimeStamp();
    std::filesystem::path target;
    // The stamp counts whole seconds, so two moves can arrive at the same name; the second then
    // tries "-2", "-3" and so on. All three names are tested because a leftover log beside a free
    // name would be taken for the log of the moved file.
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

void Preferences::ConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void Preferences::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Runs the attempt at most twice. Only a StoreError marked unreadable leads to the move and the
// second try; a StoreError from the second goes to the caller as std::runtime_error even when it
// is marked, so there is no endless loop. By the time MoveAside runs, unwinding has closed the
// first attempt's connections.
Preferences Preferences::OpenFile(const std::filesystem::path& path) {
    // One attempt: check a file that is there, then connect to write, set the journal up, load.
    const auto attempt = [&path] {
        std::error_code ignored;
        // For a missing file, file_size returns the largest uintmax_t and sets the error code, so
        // the size test alone would pass; `!ignored` is what skips the check. An empty file is
        // skipped too, since SQLite treats it as a new database.
        if (std::filesystem::file_size(path, ignored) > 0 && !ignored) {
            CheckExistingFile(path);
        }
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        Connection connection(raw);
        if (opened != SQLITE_OK) {
            // Built by hand and not with ThrowFailure, so that a failed open here is never marked
            // unreadable and does not get the file moved.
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
        // The constructor runs inside the attempt, so damage that it meets while creating the
        // table or loading also comes out as a StoreError and can lead to the move.
        return Preferences(std::move(connection), path);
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

Preferences::Preferences(Connection connection, std::filesystem::path filePath)
    : connection_(std::move(connection)), filePath_(std::move(filePath)) {
    sqlite3* db = connection_.get();
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        ThrowFailure(db, "creating the store");
    }
    const auto prepare = [db](const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK) {
            ThrowFailure(db, "preparing the store");
        }
        into.reset(raw);
    };
    prepare(kUpsert, upsert_);
    prepare(kDeleteOne, deleteOne_);
    prepare(kDeleteEvery, deleteEvery_);
    LoadCache();
    if (!filePath_.empty()) {
        // Started last, once the connection is set up and the rows are loaded. It gets the address
        // of the SQLite connection, which stays the same when the Preferences object is moved.
        checkpointer_ = std::make_unique<WalCheckpointer>(db, filePath_);
    }
}

// Defaulted here and not in the header, where WalCheckpointer is only declared: destroying a
// unique_ptr needs the complete type.
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;
Preferences::~Preferences() = default;

// Builds a new map and replaces `cache_` only after the last row, so a failed read throws and
// leaves the old copy untouched. Runs at open and again after a rollback in WriteAtomically.
void Preferences::LoadCache() {
    sqlite3* db = connection_.get();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr) != SQLITE_OK) {
        ThrowFailure(db, "reading the store");
    }
    Statement statement(raw);
    std::map<std::string, PreferenceValue, std::less<>> loaded;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        // Asked before the column is read as text or number, because SQLite leaves the type
        // undefined after a conversion.
        const int type = sqlite3_column_type(raw, 1);
        if (type == SQLITE_TEXT) {
            std::string text(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)),
                             static_cast<std::size_t>(sqlite3_column_bytes(raw, 1)));
            loaded.emplace(std::move(key), std::move(text));
            continue;
        }
        const sqlite3_int64 number = sqlite3_column_int64(raw, 1);
        // The 64-bit value is checked before it is narrowed: 2147483648 is one above the 32-bit
        // maximum and would change its value in the cast, so such a key is skipped and logged.
        if (type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            loaded.emplace(std::move(key), static_cast<std::int32_t>(number));
            continue;
        }
        // Only an outside tool can have put it there; the game reads such a key as absent.
        Log::Error("preferences: ignoring \"" + key + "\", which holds neither a 32-bit integer " +
                   "nor a string");
    }
    // The loop also ends on an error or a lock; without this test a half-read store would pass for
    // a complete one.
    if (result != SQLITE_DONE) {
        ThrowFailure(db, "reading the store");
    }
    cache_ = std::move(loaded);
}

bool Preferences::HasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return defaultValue;
    }
    // A value of the other type counts as absent: a key holding the string "7" gives
    // `defaultValue`, not 7.
    const auto* number = std::get_if<std::int32_t>(&found->second);
    return number != nullptr ? *number : defaultValue;
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Store(key, PreferenceValue(value));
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
    Store(key, PreferenceValue(std::string(value)));
}

void Preferences::Store(std::string_view key, const PreferenceValue& value) {
    const auto found = cache_.find(key);
    // Equality covers the type as well: the integer 5 over the string "5" is a change and gets
    // written, 5 over 5 is not.
    if (found != cache_.end() && found->second == value) {
        return;
    }
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, *number);
    } else {
        BindText(statement, 2, std::get<std::string>(value));
    }
    // Outside a transaction a refused write is logged and the new value still goes into `cache_`
    // below. Inside one, ReportFailedWrite throws, so `cache_` does not take this value and
    // WriteAtomically reloads the copy.
    if (!StepWrite(statement)) {
        ReportFailedWrite("storing \"" + std::string(key) + "\"");
    }
    if (found != cache_.end()) {
        found->second = value;
    } else {
        cache_.emplace(std::string(key), value);
    }
}

void Preferences::DeleteKey(std::string_view key) {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return;
    }
    BindText(deleteOne_.get(), 1, key);
    Erase("deleting \"" + std::string(key) + "\"", deleteOne_.get());
    cache_.erase(found);
}

void Preferences::DeleteAll() {
    if (cache_.empty()) {
        return;
    }
    Erase("deleting every key", deleteEvery_.get());
    cache_.clear();
}

void Preferences::Erase(const std::string& what, sqlite3_stmt* statement) {
    if (!StepWrite(statement)) {
        ReportFailedWrite(what);
    }
}

void Preferences::ReportFailedWrite(const std::string& what) const {
    const std::string message =
        "preferences: " + what + " failed: " + sqlite3_errmsg(connection_.get());
    if (inTransaction_) {
        throw std::runtime_error(message);
    }
    Log::Error(message);
}

std::vector<PreferenceEntry> Preferences::AllEntries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        entries.push_back({key, value});
    }
    return entries;
}

void Preferences::Execute(const char* sql) {
    if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("preferences: ") + sql +
                                 " failed: " + sqlite3_errmsg(connection_.get()));
    }
}

void Preferences::WriteAtomically(const std::function<void()>& writes) {
    if (inTransaction_) {
        throw std::logic_error("Preferences::WriteAtomically cannot be nested; put every write "
                               "in the outer call");
    }
    Execute("BEGIN IMMEDIATE");
    // Set after BEGIN has succeeded: if BEGIN throws, the flag stays false and later calls are not
    // turned away as nested.
    inTransaction_ = true;
    try {
        writes();
        // Inside the try, so that a refused COMMIT is rolled back like a failed write.
        Execute("COMMIT");
        inTransaction_ = false;
    } catch (...) {
        inTransaction_ = false;
        // The result is ignored: SQLite may already have rolled back by itself after the error,
        // and ROLLBACK then fails with nothing to undo.
        sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        // The copy in memory took the writes that were rolled back; read it again.
        try {
            LoadCache();
        } catch (const std::exception& reloadError) {
            Log::Error(std::string("preferences: rereading after a rollback failed: ") +
                       reloadError.what());
        }
        // Passes on the exception that ended the transaction; a failure of the reload was caught
        // and logged so that it cannot take its place.
        throw;
    }
}

} // namespace hailstone
