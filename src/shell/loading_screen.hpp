// The loading screen: it covers the first three seconds, wakes the game at 2.6 s and goes away at
// 3.0 s, so the game's first frame is drawn behind it.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace hailstone {

class LoadingScreen : public Component {
public:
    Ref<GameObject> game; // the object that holds the game, inactive at launch

    static constexpr float kGameWakesAfter = 2.6f;
    static constexpr float kScreenLeavesAfter = 0.4f;

    void OnStart() override;
    Routine StartGame();
};

} // namespace hailstone
