// Puts one catalogue text (or one of our own labels) into the interface text on its object.
#pragma once

#include "engine/core/component.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

class LanguaageSettext : public Component {
public:
    // The catalogue row shown; a scene setting.
    int32_t index = 0;
    // When not empty, our own label of this name is shown instead of row `index`.
    std::string label;

    // Sets the text once, when created. Without a registered catalogue the text stays as it is.
    void OnCreate() override;

    // Looks the text up again, in the language of now; the catalogue calls it when the player
    // picks another language.
    void Apply();
};

} // namespace hailstone
