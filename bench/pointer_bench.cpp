// The pointer-over-interface test on the real game's interface, as the cannon asks it every frame
// while the pointer is held, in the same run:
//   Kept    the question asked again at the same point: answered from what was kept
//   Moving  the pointer a little further each time, as the built-in player's aim moves
//   Afresh  after every rectangle was forgotten (each widget placed again, once per question)
//   Walk    the same answer found by walking every widget in the index, keeping nothing
#include "bench_game.hpp"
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
struct PlayedGame : BenchGame {
    PlayedGame() : BenchGame(kSeed) {
        for (int i = 0; i < kSettleFrames; ++i) {
            scene->Frame(kFrameSeconds);
        }
    }
};

// Where the pointer is held, in pixels of the default screen (the reference canvas).
enum class Spot { Field, UpgradePanel };

Vec2 PointAt(Spot spot) {
    const float x = layout::kCanvasWidth / 2.0f;
    return spot == Spot::Field ? Vec2{x, layout::kCanvasHeight / 2.0f}
                               : Vec2{x, layout::kUpgradePanelHeight / 2.0f};
}

enum class Question { Kept, Moving, Afresh, Walk };

void PointerTest(benchmark::State& state, Question question) {
    const PlayedGame played;
    UiSystem& ui = played.scene->ui;
    const Vec2 point = PointAt(static_cast<Spot>(state.range(0)));
    // A few pixels back and forth, staying over the same widgets.
    constexpr int kSteps = 64;
    int step = 0;
    for (auto _ : state) {
        switch (question) {
        case Question::Kept:
            benchmark::DoNotOptimize(ui.WidgetAt(point));
            break;
        case Question::Moving:
            step = (step + 1) % kSteps;
            benchmark::DoNotOptimize(ui.WidgetAt(point + Vec2{0.1f * step, 0.05f * step}));
            break;
        case Question::Afresh:
            ui.LayoutChanged();
            benchmark::DoNotOptimize(ui.WidgetAt(point));
            break;
        case Question::Walk:
            benchmark::DoNotOptimize(ui.WidgetAtByWalk(point));
            break;
        }
    }
    state.counters["targets"] = static_cast<double>(ui.PointerTargetCount());
}

void BM_PointerTest_Kept(benchmark::State& state) {
    PointerTest(state, Question::Kept);
}
void BM_PointerTest_Moving(benchmark::State& state) {
    PointerTest(state, Question::Moving);
}
void BM_PointerTest_Afresh(benchmark::State& state) {
    PointerTest(state, Question::Afresh);
}
void BM_PointerTest_Walk(benchmark::State& state) {
    PointerTest(state, Question::Walk);
}

// 0: over the field (no widget there), 1: over the upgrade panel.
BENCHMARK(BM_PointerTest_Kept)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_PointerTest_Moving)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_PointerTest_Afresh)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_PointerTest_Walk)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);

} // namespace
} // namespace hailstone

BENCHMARK_MAIN();
