#include "app/game_setup.hpp"

#include "engine/data_dir.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "foundation/saved_keys.hpp"
#include "scene/game_scene.hpp"

namespace hailstone {

std::filesystem::path SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir,
                                uint64_t seed) {
    std::filesystem::path folder = PrepareDataDir(dataDir);
    Log::SetFile(LogFilePath(folder));
    scene.preferences = Preferences::OpenFile(PreferencesFilePath(folder));
    scene.random.Seed(seed);
    BuildGameScene(scene);
    return folder;
}

void UseTimeServer(Scene& scene, const std::optional<std::string>& timeServer, bool headless) {
    if (timeServer) {
        scene.preferences.SetString(saved_keys::kTimeServer, *timeServer);
    }
    if (!headless) {
        scene.http.mode = HttpMode::Background;
    } else {
        scene.http.mode = timeServer ? HttpMode::WaitForAnswer : HttpMode::Off;
    }
}

} // namespace hailstone
