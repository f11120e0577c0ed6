// The two save commands: files in and out, the store in between.
#include "app/save_commands.hpp"

#include "app/game_setup.hpp"
#include "app/outside_file.hpp"
#include "app/save_file.hpp"
#include "engine/core/log.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "engine/store/store_backups.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace hailstone {

namespace {

// The files of the store: the database with its write-ahead log, its index and its journal.
std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& dataDir) {
    const std::filesystem::path store = PreferencesFilePath(dataDir);
    std::vector<std::filesystem::path> files{store, LogFilePath(dataDir), LockFilePath(dataDir)};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path beside = store;
        beside += suffix;
        files.push_back(beside);
    }
    return files;
}

// True when `file` is, or would be created as, one of the game's own files. A file not made yet
// is compared by its absolute path, as SQLite would take a new "-wal" there for its own.
bool IsOwnFile(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(file, error);
    for (const std::filesystem::path& own : StoreFiles(dataDir)) {
        std::error_code ignored;
        if (std::filesystem::equivalent(file, own, ignored) ||
            (!error && wanted == std::filesystem::weakly_canonical(own, ignored))) {
            return true;
        }
    }
    return false;
}

// Reads at most kLargestSaveFile bytes and one more, so that a larger input (or an endless one)
// is known to be too large without reading it all.
std::optional<std::string> ReadLimited(const std::filesystem::path& file, std::ostream& err) {
    std::string problem;
    std::optional<OutsideFile> opened = OutsideFile::Open(file, problem);
    if (!opened) {
        err << "save import: " << problem << "\n";
        return std::nullopt;
    }
    try {
        return opened->Read(kLargestSaveFile + 1);
    } catch (const std::runtime_error& failure) {
        err << "save import: " << failure.what() << "\n";
        return std::nullopt;
    }
}

} // namespace

void ReplaceProgress(Preferences& store, const std::vector<PreferenceEntry>& entries) {
    const auto writeAll = [&store](const std::vector<PreferenceEntry>& all) {
        store.WriteAtomically([&store, &all] {
            store.DeleteAll();
            for (const PreferenceEntry& entry : all) {
                if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
                    store.SetInt(entry.key, *number);
                } else {
                    store.SetString(entry.key, std::get<std::string>(entry.value));
                }
            }
        });
    };
    const std::vector<PreferenceEntry> before = store.AllEntries();
    writeAll(entries);
    // The store commits on its own thread and keeps a refused commit to try again later: put
    // the old progress back in its place, so that the refused one never lands afterwards.
    if (!store.Flush()) {
        writeAll(before);
        throw std::runtime_error("the store refused the new progress (the log says why)");
    }
}

int RunSaveExport(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                  std::ostream& out, std::ostream& err) {
    // Writing the export over the store itself (or its log) would lose the progress it exports.
    if (IsOwnFile(file, dataDir)) {
        err << "save export: " << file.string()
            << " is one of the game's own data files; choose another file to export to\n";
        return 1;
    }

    std::string text;
    std::size_t count = 0;
    try {
        // Read without the folder's lock, from one consistent snapshot: a running game may go on.
        const std::filesystem::path storePath = PreferencesFilePath(dataDir);
        std::vector<PreferenceEntry> entries;
        if (std::filesystem::exists(storePath)) {
            entries = Preferences::ReadSnapshot(storePath, kGameSnapshot);
        }
        text = WriteSaveFile(entries);
        count = entries.size();
    } catch (const std::exception& error) {
        err << "save export: " << error.what() << "\n";
        return 1;
    }

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        err << "save export: cannot write " << file.string() << ": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    stream << text;
    stream.close();
    if (!stream) {
        err << "save export: writing " << file.string() << " failed: " << std::strerror(errno)
            << "\n";
        return 1;
    }
    out << "Exported " << count << " saved values to " << file.string() << "\n";
    return 0;
}

std::filesystem::path BackUpAndReplaceProgress(const std::filesystem::path& folder,
                                               const BackupKind& kind,
                                               const std::vector<PreferenceEntry>& entries) {
    Preferences store = Preferences::OpenFile(PreferencesFilePath(folder), KeptByTheGame);
    std::filesystem::path backup = WriteBackup(store, folder, kind, std::time(nullptr));
    ReplaceProgress(store, entries);
    return backup;
}

void ReportRefusal(std::ostream& err, std::string_view command, const std::string& what,
                   const std::vector<std::string>& problems) {
    err << command << ": refused " << what << "; the saved progress is unchanged:\n";
    for (const std::string& problem : problems) {
        err << "  " << problem << "\n";
    }
}

int RunSaveImport(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                  std::ostream& out, std::ostream& err) {
    const std::optional<std::string> text = ReadLimited(file, err);
    if (!text) {
        return 1;
    }
    const SaveFileContents contents = ReadSaveFile(*text);
    if (!contents.problems.empty()) {
        ReportRefusal(err, "save import", file.string(), contents.problems);
        return 1;
    }

    std::filesystem::path backup;
    try {
        const std::filesystem::path folder = PrepareDataDir(dataDir);
        const DataDirLock lock = DataDirLock::Acquire(folder);
        StartLog(folder, "save import");
        backup = BackUpAndReplaceProgress(folder, kImportBackup, contents.entries);
        Log::Debug("save import: imported " + std::to_string(contents.entries.size()) +
                   " saved values from " + file.string() + "; the progress before is in " +
                   backup.string());
    } catch (const std::exception& error) {
        err << "save import: " << error.what() << "; nothing was imported\n";
        Log::SetFile({});
        return 1;
    }
    Log::SetFile({});
    out << "Imported " << contents.entries.size() << " saved values from " << file.string() << "\n"
        << "The progress before the import is kept in " << backup.string() << "\n";
    return 0;
}

} // namespace hailstone
