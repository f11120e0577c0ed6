// The sound switch. For now only the state other components read; the settings toggle comes later.
#pragma once

#include "engine/ref.hpp"
#include "foundation/shared/sound_manager.hpp"

namespace hailstone {

// hasSound lives in the shared part, where the folders beneath the shell read it.
class SoundManager : public shared::SoundManager {
public:
    // The one sound switch of the game; empty until its object is created.
    static Ref<SoundManager> _instance;

    void OnCreate() override;
};

} // namespace hailstone
