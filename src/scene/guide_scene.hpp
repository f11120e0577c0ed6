// The first-session guide's hint card and buy-button highlight, over the field.
#pragma once

namespace hailstone {

class GameObject;
class Scene;

// Builds the guide under `game`, its widgets on `canvas`; call after every panel the highlight
// may lie on is built, so it is drawn over them.
void BuildGuideScene(Scene& scene, GameObject& game, GameObject& canvas);

} // namespace hailstone
