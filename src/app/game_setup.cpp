#include "app/game_setup.hpp"

#include "engine/data_dir.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "scene/game_scene.hpp"

namespace hailstone {

std::filesystem::path SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir,
                                uint64_t seed) {
    std::filesystem::path folder = PrepareDataDir(dataDir);
    Log::SetFile(LogFilePath(folder));
    scene.preferences = Preferences::OpenFile(PreferencesFilePath(folder));
    scene.display = DisplaySettings::Load(scene.preferences);
    scene.random.Seed(seed);
    BuildGameScene(scene);
    return folder;
}

} // namespace hailstone
