// Gives a block a random face and the destruction effect of the same index.
#pragma once

#include "engine/core/component.hpp"

#include <string>
#include <vector>

namespace hailstone {

class RandBlock : public Component {
public:
    // The faces a block can wear, in the order of the wave director's explosion effects; a scene
    // setting that must not be empty.
    std::vector<std::string> imageArray;

    // Draws face i for the sprite on this object and gives the block on it (or on its nearest
    // ancestor) ParticleNum i.
    void OnStart() override;
};

} // namespace hailstone
