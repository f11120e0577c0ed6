// Gives an interface image a random picture each time it is shown.
#pragma once

#include "engine/core/component.hpp"

#include <string>
#include <vector>

namespace hailstone {

class RandomSprite : public Component {
public:
    // The pictures to pick from; a scene setting that must not be empty.
    std::vector<std::string> sprites;

    void OnEnable() override;
};

} // namespace hailstone
