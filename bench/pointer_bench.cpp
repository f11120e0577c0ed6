// The pointer-over-interface test on the real game's interface, as the cannon asks it every frame
// while the pointer is held: with the widgets' kept rectangles, beside the same test after every
// kept rectangle was forgotten (each worked out afresh, once per test), in the same run.
#include "app/game_setup.hpp"
#include "engine/scene.hpp"
#include "scene/layout.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hailstone {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 7;
constexpr int kSettleFrames = 60 * 5; // past the loading screen, the interface built

// The game on a folder of its own, played for a few seconds.
struct PlayedGame {
    std::filesystem::path folder;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::optional<GameFolder> game;

    PlayedGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hailstone-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder for the game");
        }
        folder = pattern;
        game.emplace(SetUpGame(*scene, folder, kSeed));
        for (int i = 0; i < kSettleFrames; ++i) {
            scene->Frame(kFrameSeconds);
        }
    }
    ~PlayedGame() {
        scene.reset();
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;
};

// Where the pointer is held, in pixels of the default screen (the reference canvas).
enum class Spot { Field, UpgradePanel };

Vec2 PointAt(Spot spot) {
    const float x = layout::kCanvasWidth / 2.0f;
    return spot == Spot::Field ? Vec2{x, layout::kCanvasHeight / 2.0f}
                               : Vec2{x, layout::kUpgradePanelHeight / 2.0f};
}

void PointerTest(benchmark::State& state, bool forget) {
    const PlayedGame played;
    UiSystem& ui = played.scene->ui;
    const Vec2 point = PointAt(static_cast<Spot>(state.range(0)));
    for (auto _ : state) {
        if (forget) {
            ui.LayoutChanged();
        }
        benchmark::DoNotOptimize(ui.WidgetAt(point));
    }
    state.counters["targets"] = static_cast<double>(ui.PointerTargetCount());
}

void BM_PointerTest_Kept(benchmark::State& state) {
    PointerTest(state, false);
}
void BM_PointerTest_Afresh(benchmark::State& state) {
    PointerTest(state, true);
}

// 0: over the field (no widget there), 1: over the upgrade panel.
BENCHMARK(BM_PointerTest_Kept)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_PointerTest_Afresh)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);

} // namespace
} // namespace hailstone

BENCHMARK_MAIN();
