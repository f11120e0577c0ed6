// What every way of playing does first: the data directory, the log file, the saved progress and
// the scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hailstone {

class Scene;

// Prepares the data directory (the chosen one, else the user's), logs to its log file, opens the
// saved progress in it, seeds the random source and builds the game into `scene`. Returns the data
// directory. Throws std::runtime_error when the directory or the store cannot be opened.
std::filesystem::path SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir,
                                uint64_t seed);

// Lets the game ask its time server. A window asks in the background, always; a headless run asks
// only when `timeServer` is given, and then waits for each answer before the next frame, so the
// same server answers give the same run. A given server is kept in the saved settings.
void UseTimeServer(Scene& scene, const std::optional<std::string>& timeServer, bool headless);

} // namespace hailstone
