/*
 * Keeps dated copies of the store, with the file names as the only record of what exists, how old
 * it is and what to drop. WriteBackup has the store write itself under a temporary name, renames
 * that into place and then prunes by the order ListBackups gives. WriteDailyBackupIfDue reads the
 * time from the newest daily name to decide whether to call it. Nothing is remembered between
 * calls: the folder is read again whenever the list is needed.
 */
#include "engine/store/store_backups.hpp"

#include "engine/core/utc_time.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace hailstone {
namespace {

constexpr std::string_view kExtension = ".sqlite";
// Ten characters of date, the T, eight of time and the Z. Parse and BackupTime measure names by
// it, so it must change together with the format WriteBackup passes to UtcText.
constexpr std::size_t kStampLength = 20; // 2026-12-23T16-11-22Z

// A copy made within the same second as another of its kind gets a count: "...Z-import-2".
std::string FileName(const std::string& stamp, const BackupKind& kind, int count) {
    std::string name = stamp + "-" + std::string(kind.name);
    if (count > 1) {
        name += "-" + std::to_string(count);
    }
    return name + std::string(kExtension);
}

// The stamp and count of a file name of `kind`, or nothing for any other file.
std::optional<std::pair<std::string, int>> Parse(std::string_view name, const BackupKind& kind) {
    // The length comes first because the index and the cuts below rely on it: the shortest import
    // name has 20 + 1 + 6 + 7 = 34 characters. A ".partial" file fails the extension test, so an
    // unfinished copy is not listed.
    if (name.size() < kStampLength + 1 + kind.name.size() + kExtension.size() ||
        !name.ends_with(kExtension) || name[kStampLength - 1] != 'Z') {
        return std::nullopt;
    }
    const std::string stamp(name.substr(0, kStampLength));
    name.remove_prefix(kStampLength);
    name.remove_suffix(kExtension.size());
    const std::string kindPart = "-" + std::string(kind.name);
    if (!name.starts_with(kindPart)) {
        return std::nullopt;
    }
    name.remove_prefix(kindPart.size());
    int count = 1;
    // What is left is empty or a count such as "-2". The number must run to the very end, so "-2x"
    // is refused; a lone dash or a number too large for int leaves count at 1 and is refused by
    // the last test.
    if (!name.empty()) {
        const char* end = name.data() + name.size();
        if (name.front() != '-' || std::from_chars(name.data() + 1, end, count).ptr != end ||
            count < 2) {
            return std::nullopt;
        }
    }
    return std::make_pair(stamp, count);
}

constexpr std::time_t kDay = 24 * 60 * 60;

} // namespace

std::filesystem::path BackupsFolder(const std::filesystem::path& dataDir) {
    return dataDir / "backups";
}

std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& dataDir,
                                               const BackupKind& kind) {
    std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>> found;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty range instead of an
    // exception, so the first backup finds no copies.
    for (const auto& entry : std::filesystem::directory_iterator(BackupsFolder(dataDir), error)) {
        // Only regular files of the folder itself: a link could lead anywhere.
        if (auto parsed = Parse(entry.path().filename().string(), kind);
            parsed && entry.symlink_status(error).type() == std::filesystem::file_type::regular) {
            found.emplace_back(std::move(*parsed), entry.path());
        }
    }
    // Sorts by stamp, then by count as a number. Sorting the paths as text would put "-import-10"
    // before "-import-2", and both before the uncounted first copy.
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> paths;
    for (auto& [order, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

std::filesystem::path WriteBackup(const Preferences& store, const std::filesystem::path& dataDir,
                                  const BackupKind& kind, std::time_t now) {
    const std::filesystem::path folder = BackupsFolder(dataDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create the backups folder " + folder.string() + ": " +
                                 error.message());
    }
    const std::string stamp = UtcText(now, "%Y-%m-%dT%H-%M-%SZ");
    std::filesystem::path target;
    // Looks for a free name because a POSIX rename silently replaces an existing target.
    for (int count = 1;; ++count) {
        target = folder / FileName(stamp, kind, count);
        if (!std::filesystem::exists(target)) {
            break;
        }
    }
    std::filesystem::path partial = target;
    partial += ".partial";
    // A run cut short may have left this file behind, and BackUpTo is to write a new database.
    std::filesystem::remove(partial, error);
    try {
        store.BackUpTo(partial);
        std::filesystem::rename(partial, target);
    } catch (...) {
        std::filesystem::remove(partial, error);
        throw;
    }

    std::vector<std::filesystem::path> copies = ListBackups(dataDir, kind);
    // Written as a sum because copies.size() - kind.kept would wrap around when there are fewer
    // copies than that. With 12 copies and 10 kept, indexes 0 and 1, the oldest, go. A copy that
    // cannot be removed is left for the next backup to try.
    for (std::size_t i = 0; i + kind.kept < copies.size(); ++i) {
        std::filesystem::remove(copies[i], error);
    }
    return target;
}

std::optional<std::time_t> BackupTime(const std::filesystem::path& backup) {
    const std::string name = backup.filename().string();
    if (name.size() < kStampLength) {
        return std::nullopt;
    }
    std::tm parts{};
    const char* end = strptime(name.c_str(), "%Y-%m-%dT%H-%M-%SZ", &parts);
    // strptime returns null on a mismatch and also accepts one-digit fields, so the end must fall
    // exactly after the stamp. The kind that follows is not looked at.
    if (end != name.c_str() + kStampLength) {
        return std::nullopt;
    }
    // timegm reads the fields as UTC; mktime would shift them by the local time zone.
    return timegm(&parts);
}

std::optional<std::filesystem::path> WriteDailyBackupIfDue(const Preferences& store,
                                                           const std::filesystem::path& dataDir,
                                                           std::time_t now) {
    if (store.AllEntries().empty()) {
        return std::nullopt;
    }
    const std::vector<std::filesystem::path> daily = ListBackups(dataDir, kDailyBackup);
    if (!daily.empty()) {
        // A newest name whose time cannot be read counts as due. An age of 86399 seconds is still
        // too young, 86400 is due.
        if (const std::optional<std::time_t> newest = BackupTime(daily.back())) {
            const std::time_t age = now - *newest;
            if (age >= 0 && age < kDay) {
                return std::nullopt;
            }
        }
    }
    return WriteBackup(store, dataDir, kDailyBackup, now);
}

} // namespace hailstone
