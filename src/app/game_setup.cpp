/*
 * Gets a scene ready to play from its data folder. SetUpGame opens the folder, which locks it and
 * starts the log, then loads the preferences and builds the scene from them; the two halves can
 * also be called apart. UseTimeServer needs the preferences loaded, as it may write to them.
 */
#include "app/game_setup.hpp"

#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "engine/store/store_backups.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"
#include "scene/game_scene.hpp"

#include <ctime>
#include <exception>
#include <string>
#include <unistd.h>

namespace hailstone {

bool KeptByTheGame(std::string_view key) {
    return FindSavedKey(key) != nullptr;
}

void StartLog(const std::filesystem::path& dataDir, std::string_view what) {
    Log::SetFile(LogFilePath(dataDir));
    Log::Debug("hailstone " HAILSTONE_VERSION " started (" + std::string(what) + ", process " +
               std::to_string(getpid()) + "), data folder " + dataDir.string());
}

void WriteDailyBackup(const Preferences& store, const std::filesystem::path& dataDir) {
    // A copy that cannot be made costs no progress: the game starts all the same.
    try {
        // No result means that no copy was due.
        if (const auto copy = WriteDailyBackupIfDue(store, dataDir, std::time(nullptr))) {
            Log::Debug("daily backup of the progress written to " + copy->string());
        }
    } catch (const std::exception& failure) {
        Log::Error(std::string("no daily backup today: ") + failure.what());
    }
}

GameFolder OpenGameFolder(const std::optional<std::filesystem::path>& dataDir) {
    std::filesystem::path folder = PrepareDataDir(dataDir);
    // The lock is taken before the log is started and handed on with the path, so the caller holds
    // both.
    DataDirLock lock = DataDirLock::Acquire(folder);
    StartLog(folder, "game");
    return {std::move(folder), std::move(lock)};
}

void LoadGame(Scene& scene, const GameFolder& folder, uint64_t seed) {
    scene.preferences = Preferences::OpenFile(PreferencesFilePath(folder.path), KeptByTheGame);
    scene.analytics.SetDataDir(folder.path);
    scene.display = DisplaySettings::Load(scene.preferences);
    // Copied before the scene is built, so the backup has the progress as it was loaded.
    WriteDailyBackup(scene.preferences, folder.path);
    // Seeded before building, so random draws made during the build follow the seed too.
    scene.random.Seed(seed);
    BuildGameScene(scene);
}

GameFolder SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir,
                     uint64_t seed) {
    GameFolder folder = OpenGameFolder(dataDir);
    LoadGame(scene, folder, seed);
    return folder;
}

void UseTimeServer(Scene& scene, const std::optional<std::string>& timeServer, bool headless) {
    if (timeServer) {
        scene.preferences.SetString(saved_keys::kTimeServer, *timeServer);
    }
    if (!headless) {
        scene.http.mode = HttpMode::Background;
        // Ready before the first frame asks the time server, not opened in that frame.
        HttpClient::PrepareInBackground();
    } else {
        // An address kept from an earlier run does not count here: a headless run without the
        // option stays offline.
        scene.http.mode = timeServer ? HttpMode::WaitForAnswer : HttpMode::Off;
    }
}

} // namespace hailstone
