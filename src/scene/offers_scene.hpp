// The rewarded offers and their interface: the offer holder, and the boosters screen in the bottom
// band with its three offers.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

// Creates ADs under `gameRoot` and fills `boostersPanel`, a hidden container of the interface (its
// texts come from the catalogue when it is first shown), with the three offers side by side.
void BuildOffersScene(Scene& scene, GameObject& gameRoot, GameObject& boostersPanel);

} // namespace hailstone
