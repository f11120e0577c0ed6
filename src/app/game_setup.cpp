#include "app/game_setup.hpp"

#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "scene/game_scene.hpp"

#include <string>
#include <unistd.h>

namespace hailstone {

void StartLog(const std::filesystem::path& dataDir, std::string_view what) {
    Log::SetFile(LogFilePath(dataDir));
    Log::Debug("hailstone " HAILSTONE_VERSION " started (" + std::string(what) + ", process " +
               std::to_string(getpid()) + "), data folder " + dataDir.string());
}

GameFolder SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir,
                     uint64_t seed) {
    std::filesystem::path folder = PrepareDataDir(dataDir);
    DataDirLock lock = DataDirLock::Acquire(folder);
    StartLog(folder, "game");
    scene.preferences = Preferences::OpenFile(PreferencesFilePath(folder));
    scene.display = DisplaySettings::Load(scene.preferences);
    scene.random.Seed(seed);
    BuildGameScene(scene);
    return {std::move(folder), std::move(lock)};
}

} // namespace hailstone
