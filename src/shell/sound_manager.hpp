// The sound switch. For now only the state other components read; the settings toggle comes later.
#pragma once

#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace hailstone {

class SoundManager : public Component {
public:
    // The one sound switch of the game; empty until its object is created.
    static Ref<SoundManager> _instance;

    bool hasSound = true; // balls play their hit sound only while this is set

    void OnCreate() override;
};

} // namespace hailstone
