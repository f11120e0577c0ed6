// The cannon's part of the scene: the cannon near the bottom centre, its fire point, the aiming
// guide and the ball template with its trails and hit sound.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

class Player;

// The ball as every shot sees it: tag "Ball", a dynamic body without gravity, a solid circle,
// the Ball component with its two trails (both hidden) and its hit sound.
Scene::Template BallTemplate();

// Creates the cannon under `gameRoot` and wires its scene settings. The cannon needs nothing of
// the interface canvas; the parameter keeps the three scene parts alike.
Player& BuildShooterScene(Scene& scene, GameObject& gameRoot, GameObject& canvas);

} // namespace hailstone
