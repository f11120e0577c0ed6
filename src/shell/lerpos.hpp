// Places an object by how tall the fitted view turned out: at `min` on the shortest screens, at
// `max` on the tallest, in between on the rest.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace hailstone {

class Lerpos : public Component {
public:
    // World y at a camera size of 4.65 or less, and at 4.65 + 1/1.5 (about 5.317) or more; scene
    // settings.
    float min = 0.0f;
    float max = 0.0f;

    // Places the object at the end of its first frame (after the camera was fitted), and every
    // frame, so a resized window moves it too.
    void OnStart() override;
    void OnFrame() override;

    // The world y for a camera size.
    float PlaceFor(float cameraSize) const;

private:
    Routine PlaceAtEndOfFrame();
    void Place();
};

} // namespace hailstone
