// A click on a widget as a person makes it: a press on its centre in one frame, the release in the
// next.
#pragma once

#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"

#include <gtest/gtest.h>
#include <string_view>

namespace hailstone::testing_support {

inline void ClickWidget(Scene& scene, std::string_view name, float frameSeconds = 1.0f / 60.0f) {
    Ref<GameObject> widget = scene.FindObject(name);
    ASSERT_TRUE(widget) << name << " is not shown";
    const Vec2 centre =
        scene.ui.CanvasToScreen(widget->GetComponent<RectTransform>()->CanvasRect().Center());
    scene.input.PressPointer(centre);
    scene.Frame(frameSeconds);
    scene.input.ReleasePointer(centre);
    scene.Frame(frameSeconds);
}

} // namespace hailstone::testing_support
