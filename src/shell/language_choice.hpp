// The settings panel's language row: one button per choice (the device's language, Korean,
// Japanese, English), the current one highlighted by the row's tab group.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "foundation/system_language.hpp"
#include "shell/button_group.hpp"

#include <optional>
#include <vector>

namespace hailstone {

class LanguageChoice : public Component {
public:
    struct Choice {
        Ref<GameObject> button;
        std::optional<Language> language; // empty: follow the device
    };

    // Scene settings; the group holds the same buttons in the same order.
    std::vector<Choice> choices;
    Ref<buttonGroup> group;

    // Hooks every button and highlights the stored choice (after the group picked its first).
    void OnStart() override;

    // Makes choice i the game's language, stored at once.
    void Choose(std::size_t i);

private:
    void Highlight(const std::optional<Language>& language);
};

} // namespace hailstone
