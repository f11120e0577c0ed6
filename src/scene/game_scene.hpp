// The whole game scene: the loading screen, the object that holds the game, the play field, the
// cannon and the interface.
#pragma once

namespace hailstone {

class Scene;

// Builds every object of the game into an empty scene. The game wakes behind the loading screen
// after 2.6 s of game time.
void BuildGameScene(Scene& scene);

} // namespace hailstone
