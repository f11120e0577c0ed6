// A sound an object can play: a named, generated clip.
#pragma once

#include "engine/core/component.hpp"

#include <string>

namespace hailstone {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    // Plays once when the object becomes active (for effects cloned with their sound).
    bool playOnEnable = false;

    // Asks the front end to play the clip (nothing while the global audio pause is on).
    void Play();

    void OnEnable() override;
};

} // namespace hailstone
