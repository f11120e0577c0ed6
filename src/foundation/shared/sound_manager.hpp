// The part of the sound switch that the folders beneath the shell read. The sound switch derives
// from it, so in the shell and above this is still SoundManager::_instance->hasSound.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace hailstone::shared {

class SoundManager : public Component {
public:
    // The one sound switch, seen as its shared part; empty until its object is created.
    static Ref<SoundManager> _instance;

    bool hasSound = true; // balls play their hit sound only while this is set

    void OnCreate() override;
};

} // namespace hailstone::shared
