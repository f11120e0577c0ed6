// The rewarded offers and their interface: the offer holder, and the boosters screen in the bottom
// band with its three offers.
#pragma once

#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

// Creates ADs under `gameRoot` and the boosters screen under `canvas`, hidden, in the place of the
// upgrade panel (call after BuildEconomyScene). The boosters tab switches between the two.
void BuildOffersScene(Scene& scene, GameObject& gameRoot, GameObject& canvas);

} // namespace hailstone
