// What every way of playing does first: the data directory, the log file, the saved progress and
// the scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace hailstone {

class Scene;

// Prepares the data directory (the chosen one, else the user's), logs to its log file, opens the
// saved progress and records analytics in it, seeds the random source and builds the game into
// `scene`. Returns the data directory. Throws std::runtime_error when the directory or the store
// cannot be opened.
std::filesystem::path SetUpGame(Scene& scene, const std::optional<std::filesystem::path>& dataDir,
                                uint64_t seed);

} // namespace hailstone
