// Looks at the interface as it stands and finds what a player would have trouble with: texts too
// small to read, cut off, overflowing their box, shrunk to fit or broken before a single
// character; texts drawn over each other; controls that overlap or lie where the blocks are
// tapped; panels that let what lies behind them show through. It walks every active widget of
// the scene, so whatever the scene holds is checked, and measures texts with the fonts the
// window draws with.
#pragma once

#include "engine/ui/rect_transform.hpp"
#include "frontend/font_set.hpp"

#include <optional>
#include <string>
#include <vector>

namespace hailstone {

class Scene;

struct LayoutProblem {
    std::string widget; // the widget's path of names from its root
    std::string what;
};

struct LayoutRules {
    // The smallest em size a text a player reads may be drawn at, in pixels.
    float smallestEmPixels = 16.0f;
    // Where the blocks are tapped, in canvas units: no control but a full-screen one's may lie
    // over it.
    std::optional<Rect> playArea;
};

// The size floor at a screen: 16 px at 540 x 960 and as much in proportion on larger phones, but
// never below 11 px on small ones. `canvasScale` is pixels per canvas unit.
float SmallestEmPixels(float canvasScale);

class LayoutCheck {
public:
    explicit LayoutCheck(FontSet& fonts) : fonts_(&fonts) {}

    // The problems of the scene's interface at its current screen size (scene.input).
    std::vector<LayoutProblem> Check(const Scene& scene, const LayoutRules& rules);

private:
    FontSet* fonts_;
};

} // namespace hailstone
