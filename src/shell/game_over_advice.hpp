// The game-over panel's explanation: why the run stopped and where the bar goes on from, with the
// level bar's numbers of the moment the panel opens, so "out of points" never seems to contradict
// the bar behind it. It follows a change of language at once.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_text.hpp"

namespace hailstone {

class GameOverAdvice : public Component {
public:
    Ref<UiText> reason; // scene setting: the text that explains

    void OnCreate() override;
    void OnEnable() override;
    void Refresh();
};

} // namespace hailstone
