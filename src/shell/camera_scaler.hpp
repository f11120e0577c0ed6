// Fits the orthographic main camera to the screen's shape, so the play field always shows the same
// width: taller screens see more above or below, wider ones less.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"

namespace hailstone {

class CameraScaler : public Component {
public:
    // true: keep the visible width; false: keep the camera's size and shift sideways.
    bool maintainWidth = true;
    // Which edge stays put: 1 the top, -1 the bottom, 0 the view stays centred.
    int adaptPosition = 0;
    // The reference half-width and half-height of a 9:16 screen at size 5; set before the first
    // frame, whatever the scene put here.
    float defaultWidth = 2.8125f;
    float defaultHeight = 5.0f;
    // The camera's position as placed in the scene, taken before the first frame.
    Vec2 CameraPos;

    void OnStart() override;
    // A phone screen keeps its shape; a desktop window may not. When the camera's aspect changes
    // the view is fitted again from the same placement, as if the game had started on that shape.
    void OnFrame() override;

private:
    void Fit();

    float fittedAspect_ = 0;
};

} // namespace hailstone
