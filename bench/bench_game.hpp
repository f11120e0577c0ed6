// A game for a benchmark: set up as a player's run is, in a temporary data folder of its own that
// goes with it.
#pragma once

#include "app/game_setup.hpp"
#include "engine/scene.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hailstone {

struct BenchGame {
    std::filesystem::path folder;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::optional<GameFolder> game;

    // `beforeStart` may store progress in the folder before the game opens it.
    explicit BenchGame(std::uint64_t seed,
                       const std::function<void(const std::filesystem::path&)>& beforeStart = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "hailstone-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder for the game");
        }
        folder = pattern;
        if (beforeStart) {
            beforeStart(folder);
        }
        game.emplace(SetUpGame(*scene, folder, seed));
    }
    ~BenchGame() {
        // The scene writes its last saves into the folder as it goes.
        scene.reset();
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
};

} // namespace hailstone
