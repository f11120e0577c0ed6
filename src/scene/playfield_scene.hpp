// The play field as data: the wave director with its block, laser and boss templates, the
// explosion and perfect-wave effects, the background, the walls, the bottom zone, and the field's
// own widgets (tutorial message, penalty text, boss bar).
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

// Creates the play field's objects: the wave director, the background, the walls and the bottom
// zone under `gameRoot`; the tutorial message, the penalty-text layer and the boss bar ("BossBar")
// under `canvas` (a 1080 x 1920 reference canvas). Registers the templates "perfectWave0" to
// "perfectWave2".
void BuildPlayfieldScene(Scene& scene, GameObject& gameRoot, GameObject& canvas);

} // namespace hailstone
