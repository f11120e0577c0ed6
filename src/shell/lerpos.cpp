#include "shell/lerpos.hpp"

#include "engine/scene.hpp"

#include <algorithm>

namespace hailstone {

namespace {

constexpr float kShortestSize = 4.65f;
constexpr float kSizeSpan = 1.5f; // t grows by 1.5 per unit of size

} // namespace

void Lerpos::OnStart() {
    StartRoutine(PlaceAtEndOfFrame());
}

void Lerpos::OnFrame() {
    Place();
}

float Lerpos::PlaceFor(float cameraSize) const {
    const float t = std::clamp((cameraSize - kShortestSize) * kSizeSpan, 0.0f, 1.0f);
    return min + (max - min) * t;
}

Routine Lerpos::PlaceAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    Place();
}

void Lerpos::Place() {
    // Centred across and at depth 0 as well.
    Object().SetPosition({0.0f, PlaceFor(GetScene().camera.size)});
}

} // namespace hailstone
