// A row of buttons that behaves like tabs: the selected one is highlighted, a click moves the
// highlight. It only changes looks; what each button opens is wired to its click separately.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace hailstone {

class buttonGroup : public Component {
public:
    // The buttons, in order; element 0 starts selected. Scene settings, as are all below.
    std::vector<Ref<GameObject>> buttons;
    bool sizeChange = false;
    float smallWidth = 0.0f;
    float smallHeight = 0.0f;
    float bigWidth = 0.0f;
    float bigHeight = 0.0f;
    bool colorChange = false;
    bool textChange = false;
    // The colour of a button that is not selected; the selected one turns cyan.
    Color color1;

    // Hooks `click` to every button's click and selects element 0.
    void OnStart() override;

    void click(const Ref<GameObject>& button);
    void selected(GameObject& button);
    void notSelected(GameObject& button);
};

} // namespace hailstone
