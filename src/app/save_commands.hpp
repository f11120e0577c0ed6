// `hailstone save export FILE` and `hailstone save import FILE`: the saved progress in and out of
// the data directory as one JSON object.
#pragma once

#include "engine/store/preferences.hpp"
#include "engine/store/store_backups.hpp"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

// Makes `entries` the whole of `store` in one transaction: they are stored and every other key is
// gone, or, when a write is refused, the store is as before and the error is thrown.
void ReplaceProgress(Preferences& store, const std::vector<PreferenceEntry>& entries);

// Copies the progress of the store in `folder` into a backup of `kind`, then replaces it with
// `entries` as ReplaceProgress does. The caller holds the folder's lock. Returns the backup's path.
std::filesystem::path BackUpAndReplaceProgress(const std::filesystem::path& folder,
                                               const BackupKind& kind,
                                               const std::vector<PreferenceEntry>& entries);

// Tells `err` that `command` refused `what`, leaving the progress as it was, with one line per
// problem.
void ReportRefusal(std::ostream& err, std::string_view command, const std::string& what,
                   const std::vector<std::string>& problems);

// Writes every stored key with its value to `file` (replacing it), read from one consistent
// snapshot, so it may run beside a game on the same folder. A data directory without a store yet
// gives an empty object and is left as it was. `file` may not be one of the folder's own files (the
// store with its log, index and journal, the log file, the lock). Returns 0, or 1 after telling
// `err` why.
int RunSaveExport(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                  std::ostream& out = std::cout, std::ostream& err = std::cerr);

// Checks `file` (see ReadSaveFile; at most kLargestSaveFile bytes are read) and, when it is sound,
// makes it the saved progress in one transaction: its keys with their values, and no others. Before
// that it takes the data folder's lock (refused at once while a game runs there) and copies the
// progress it replaces into the folder's backups, naming the copy on `out`. A file with problems is
// refused with every problem listed on `err`, and the store is left untouched. Returns 0, or 1 when
// refused or failed.
int RunSaveImport(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                  std::ostream& out = std::cout, std::ostream& err = std::cerr);

} // namespace hailstone
