// The part of the wave director that the folders beneath the play field reach: the pause flag and
// the two boost timers. The wave director derives from it, so from the play field up these are
// still GameManager::_instance->boostTime; beneath it they are shared::GameManager's.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace hailstone::shared {

class GameManager : public Component {
public:
    // The one wave director, seen as its shared part; empty until its object is created.
    static Ref<GameManager> _instance;

    bool isPaused = false;
    // Seconds of boost left; a boost is active while its value is above 0. Neither has a lower
    // bound: after a boost ends the value keeps falling until a new boost assigns a fresh one.
    float boostTime = 0.0f;
    float tapBoostTime = 0.0f;

    void OnCreate() override;
};

} // namespace hailstone::shared
