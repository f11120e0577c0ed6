// What every way of playing does first: the data directory and its lock, the log file, the saved
// progress and the scene.
#pragma once

#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

class Scene;

// True for a key the game keeps (foundation/saved_keys.hpp). Stores and snapshots of the progress
// read no other: whatever an outside tool stored under another key stays in the file unread, and
// backups and exports carry only what the game keeps.
bool KeptByTheGame(std::string_view key);
inline const SnapshotReading kGameSnapshot{.keeps = KeptByTheGame};

// The data directory a game plays from, held for it alone while this lives.
struct GameFolder {
    std::filesystem::path path;
    DataDirLock lock;
};

// Prepares the data directory (the chosen one, else the user's), locks it against a second
// process, logs to its log file, opens the saved progress and records analytics in it, makes the
// daily backup when one is due (WriteDailyBackup), seeds the random source and builds the game into
// `scene`. Keep the result while the game runs. Throws std::runtime_error when the directory is in
// use or the directory or the store cannot be opened.
[[nodiscard]] GameFolder
SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir, uint64_t seed);

// SetUpGame in two steps, for a window that opens while the second runs: the folder, its lock and
// the log first (quick, and what fails when another game holds the folder), then the rest.
[[nodiscard]] GameFolder OpenGameFolder(const std::optional<std::filesystem::path>& dataDir);
void LoadGame(Scene& scene, const GameFolder& folder, uint64_t seed);

// Copies `store` into the backups when the newest daily copy is a day old; a failure is logged and
// the game goes on.
void WriteDailyBackup(const Preferences& store, const std::filesystem::path& dataDir);

// Sends the log to the data folder's log file and marks the start there with the version, what
// runs (`what`: "game", "save import") and the folder.
void StartLog(const std::filesystem::path& dataDir, std::string_view what);

// Lets the game ask its time server. A window asks in the background, always; a headless run asks
// only when `timeServer` is given, and then waits for each answer before the next frame, so the
// same server answers give the same run. A given server is kept in the saved settings.
void UseTimeServer(Scene& scene, const std::optional<std::string>& timeServer, bool headless);

} // namespace hailstone
