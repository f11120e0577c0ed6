// The offline-income panel the wallet opens at a start that pays for the time away.
#pragma once

namespace hailstone {

class GameObject;
class Scene;
class Statistics;

// Hidden at the start. The amount is the wallet's offlineIncomeText, in the panel's box, so the
// wallet finds the panel as that text's parent's parent.
void BuildOfflineIncomePanel(Scene& scene, GameObject& canvas, Statistics& wallet);

} // namespace hailstone
