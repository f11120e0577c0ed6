// The whole game in a real window on a private X server, for tests that play it through its
// screens and sponsor breaks: a returning player's game, played until a screenshot.
#pragma once

#include "engine/scene.hpp"
#include "frontend/window_test_support.hpp"
#include "scene/game_scene.hpp"
#include "support/temp_folder.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace hailstone::testing_support {

class WindowedGame {
public:
    // Starts the X server and points SDL at it; false when it did not come up.
    bool StartDisplay() {
        display_.emplace(540, 960);
        if (!display_->Ok()) {
            return false;
        }
        UseDisplay(*display_);
        return true;
    }

    // Past the first-launch tutorial, recording analytics into the test's folder.
    void Build(uint64_t seed) {
        scene.random.Seed(seed);
        scene.preferences.SetInt("FIRST_LAUNCH", 1);
        scene.analytics.SetDataDir(folder.Path());
        BuildGameScene(scene);
    }

    // Plays until `seconds` (game time; real time while a break freezes the game), with sponsor
    // breaks of `breakSeconds`, and returns the last frame; HAILSTONE_KEEP_SCREENSHOTS keeps it as
    // `keepAs`.png in the test folder of GoogleTest.
    std::optional<Image> Play(float seconds, double breakSeconds, const std::string& keepAs) {
        WindowOptions options;
        options.screenshotPath = (folder / "shot.png").string();
        options.screenshotAtSeconds = seconds;
        options.sponsorBreakSeconds = breakSeconds;
        if (RunWindow(scene, options) != 0) {
            return std::nullopt;
        }
        if (std::getenv("HAILSTONE_KEEP_SCREENSHOTS") != nullptr) {
            std::filesystem::copy_file(folder / "shot.png",
                                       std::filesystem::path(::testing::TempDir()) /
                                           (keepAs + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return ReadPng(folder / "shot.png");
    }

    TempFolder folder;
    Scene scene;

private:
    std::optional<XvfbDisplay> display_;
};

} // namespace hailstone::testing_support
