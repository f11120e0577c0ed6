// Copies of the preferences store kept in the data folder's "backups" folder, one file each,
// named by the UTC time it was made and its kind ("2026-12-23T16-11-22Z-import.sqlite"), so that
// listing them in name order lists them in time order. Each kind keeps its own newest copies.
#pragma once

#include "engine/store/preferences.hpp"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace hailstone {

struct BackupKind {
    std::string_view name; // the end of the file name: letters only
    std::size_t kept;      // how many of the newest copies of this kind stay
};

// The copy made before an import replaces the progress.
inline constexpr BackupKind kImportBackup{"import", 10};
// The copy made at a start when the newest daily one is a day old (or there is none).
inline constexpr BackupKind kDailyBackup{"daily", 7};
// The copy made before a backup is restored over the progress.
inline constexpr BackupKind kRestoreBackup{"restore", 10};
// Every kind, for listing.
inline constexpr BackupKind kBackupKinds[] = {kDailyBackup, kImportBackup, kRestoreBackup};

std::filesystem::path BackupsFolder(const std::filesystem::path& dataDir);

// Copies `store` into the backups folder of `dataDir` (created when missing) under the time `now`
// and `kind`, then removes the oldest copies of that kind beyond kind.kept. Returns the copy's
// path. The copy appears under its name only once it is complete. Throws std::runtime_error when
// it cannot be written.
std::filesystem::path WriteBackup(const Preferences& store, const std::filesystem::path& dataDir,
                                  const BackupKind& kind, std::time_t now);

// The copies of `kind` in the backups folder of `dataDir`, oldest first: regular files only, never
// a symbolic link.
std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& dataDir,
                                               const BackupKind& kind);

// The UTC time in the name of a backup file, to the second; empty for a name that is not one.
std::optional<std::time_t> BackupTime(const std::filesystem::path& backup);

// Makes a daily copy of `store` when the newest daily copy was made 24 hours or more before `now`
// (or is dated after it: the clock was set back), or there is none; an empty store is not copied.
// Returns the copy's path, or empty when none was due. Throws as WriteBackup.
std::optional<std::filesystem::path> WriteDailyBackupIfDue(const Preferences& store,
                                                           const std::filesystem::path& dataDir,
                                                           std::time_t now);

} // namespace hailstone
