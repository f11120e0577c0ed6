/*
 * Lists the copies of the saved progress and puts a chosen one back. Both commands work from the
 * same sorted list, and a restore accepts only a name found in it. The restore then takes the
 * folder's lock, starts the log, passes the snapshot through the save-file writer and reader, and
 * hands the checked entries to the step that replaces the progress. Exceptions caught on the way
 * become a line on `err` and a return of 1.
 */
#include "app/backup_commands.hpp"

#include "app/game_setup.hpp"
#include "app/save_commands.hpp"
#include "app/save_file.hpp"
#include "engine/core/log.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "engine/store/store_backups.hpp"
#include "foundation/saved_keys.hpp"

#include <algorithm>
#include <ctime>
#include <exception>
#include <iomanip>
#include <optional>
#include <variant>
#include <vector>

namespace hailstone {

namespace {

// A backup is read only as the regular file it was listed as: a link planted in its place since
// is refused, never followed out of the folder.
const SnapshotReading kBackupReading{.keeps = KeptByTheGame, .followLinks = false};

// Every backup of every kind, oldest first (their names begin with the time).
std::vector<std::filesystem::path> AllBackups(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> all;
    for (const BackupKind& kind : kBackupKinds) {
        for (std::filesystem::path& path : ListBackups(dataDir, kind)) {
            all.push_back(std::move(path));
        }
    }
    // The kinds were appended one after another, so an old copy of a later kind still stands
    // behind newer ones until this sort. Only file names are compared, since the folder part of a
    // path says nothing about time.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.filename().string() < b.filename().string();
    });
    return all;
}

std::string TimeText(const std::filesystem::path& backup) {
    const std::optional<std::time_t> made = BackupTime(backup);
    // A name without a readable time still gets its line in the list.
    if (!made) {
        return "?";
    }
    std::tm parts{};
    gmtime_r(&*made, &parts);
    // The text takes 19 characters and a terminator for a four-digit year, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// "level 12, money 34567", or why the copy cannot be read.
std::string Contents(const std::filesystem::path& backup) {
    // Caught here so that one unreadable backup spoils only its own line: the caller prints
    // outside its own try block.
    try {
        // These stand when a key is absent or holds a value of another type, so such a copy shows
        // "level 0, money 0".
        int32_t level = 0;
        std::string money = "0";
        for (const PreferenceEntry& entry : Preferences::ReadSnapshot(backup, kBackupReading)) {
            if (entry.key == saved_keys::kCurrentLevel) {
                if (const auto* number = std::get_if<int32_t>(&entry.value)) {
                    level = *number;
                }
            } else if (entry.key == saved_keys::kMoney) {
                if (const auto* text = std::get_if<std::string>(&entry.value)) {
                    money = *text;
                }
            }
        }
        return "level " + std::to_string(level) + ", money " + money;
    } catch (const std::exception& failure) {
        return std::string("unreadable: ") + failure.what();
    }
}

} // namespace

int RunSaveBackups(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    std::vector<std::filesystem::path> backups;
    try {
        backups = AllBackups(dataDir);
    } catch (const std::exception& failure) {
        err << "save backups: " << failure.what() << "\n";
        return 1;
    }
    if (backups.empty()) {
        out << "No backups in " << BackupsFolder(dataDir).string() << " yet.\n";
        return 0;
    }
    for (const std::filesystem::path& backup : backups) {
        // The width counts for the name only and pads without cutting, so a name over 40
        // characters pushes the rest of its line to the right.
        out << std::left << std::setw(40) << backup.filename().string() << TimeText(backup)
            << " UTC  " << Contents(backup) << "\n";
    }
    return 0;
}

int RunSaveRestore(const std::filesystem::path& dataDir, const std::string& name, std::ostream& out,
                   std::ostream& err) {
    std::filesystem::path safety;
    try {
        const std::filesystem::path& folder = dataDir;
        // Only a name from the list: never a path that leads out of the backups.
        const std::vector<std::filesystem::path> backups = AllBackups(folder);
        // Compared with bare file names, so a name with a slash in it, such as "../x", matches
        // none.
        const auto chosen = std::find_if(backups.begin(), backups.end(), [&name](const auto& b) {
            return b.filename().string() == name;
        });
        if (chosen == backups.end()) {
            err << "save restore: there is no backup called \"" << name
                << "\"; 'hailstone save backups' lists them\n";
            return 1;
        }
        // Held until the try block ends, so the snapshot is read and the progress replaced under
        // one lock. An unknown name is refused before it is taken.
        const DataDirLock lock = DataDirLock::Acquire(folder);
        StartLog(folder, "save restore");
        // A copy on disk may have been changed by hand: it passes the checks of an import.
        const SaveFileContents contents =
            ReadSaveFile(WriteSaveFile(Preferences::ReadSnapshot(*chosen, kBackupReading)));
        // Any problem ends the restore before the progress is touched. Each way out after StartLog
        // also resets the log file, and a new early return would have to do the same.
        if (!contents.problems.empty()) {
            ReportRefusal(err, "save restore", name, contents.problems);
            Log::SetFile({});
            return 1;
        }
        safety = BackUpAndReplaceProgress(folder, kRestoreBackup, contents.entries);
        Log::Debug("save restore: restored " + name + "; the progress before is in " +
                   safety.string());
    } catch (const std::exception& failure) {
        err << "save restore: " << failure.what() << "; nothing was restored\n";
        Log::SetFile({});
        return 1;
    }
    Log::SetFile({});
    out << "Restored " << name << "\n"
        << "The progress before the restore is kept in " << safety.string() << "\n";
    return 0;
}

} // namespace hailstone
