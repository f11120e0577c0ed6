/*
 * Ties pausing to the object's enable and disable callbacks; without a GameManager both do
 * nothing.
 */
#include "shell/pause_while_shown.hpp"

#include "playfield/game_manager.hpp"

namespace hailstone {

void PauseWhileShown::OnEnable() {
    if (GameManager* director = GameManager::_instance.Get()) {
        director->Pause(true);
    }
}

void PauseWhileShown::OnDisable() {
    if (GameManager* director = GameManager::_instance.Get()) {
        director->Pause(false);
    }
}

} // namespace hailstone
