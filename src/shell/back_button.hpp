// The back key (Escape, Android's back) opens and closes the exit dialog, whose "Yes" quits.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace hailstone {

class BackButton : public Component {
public:
    // The exit dialog ("Do you want to exit the game?"); a scene setting. The game keeps running
    // behind it.
    Ref<GameObject> OpenWindow;

    // A press of the back key shows the dialog when hidden and hides it when shown.
    void OnFrame() override;

    // Bound to the dialog's "Yes": ends the game the way closing the window does, so the money and
    // the block count, otherwise written only every 10 seconds, are saved on the way out.
    void Quit();
};

} // namespace hailstone
