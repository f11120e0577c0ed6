/*
 * Polls the back key every frame to toggle the dialog, and hands quitting to the scene.
 */
#include "shell/back_button.hpp"

#include "engine/scene.hpp"

namespace hailstone {

void BackButton::OnFrame() {
    if (GetScene().input.BackPressed() && OpenWindow) {
        OpenWindow->SetActive(!OpenWindow->ActiveSelf());
    }
}

void BackButton::Quit() {
    GetScene().RequestQuit();
}

} // namespace hailstone
