/*
 * Runs the launch sequence as one routine, started with the screen.
 */
#include "shell/loading_screen.hpp"

namespace hailstone {

void LoadingScreen::OnStart() {
    StartRoutine(StartGame());
}

Routine LoadingScreen::StartGame() {
    co_await WaitSeconds{kGameWakesAfter};
    if (game) {
        game->SetActive(true);
    }
    // Counted from the waking: 2.6 + 0.4 = 3.0 s.
    co_await WaitSeconds{kScreenLeavesAfter};
    Object().SetActive(false);
}

} // namespace hailstone
