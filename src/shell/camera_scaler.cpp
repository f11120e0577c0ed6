/*
 * Refits the camera whenever its aspect changes, starting from the position saved in OnStart, so
 * repeated resizes never add up.
 */
#include "shell/camera_scaler.hpp"

#include "engine/scene.hpp"

namespace hailstone {

void CameraScaler::OnStart() {
    CameraPos = GetScene().camera.position;
    defaultWidth = 2.8125f;
    defaultHeight = 5.0f;
    Fit();
}

void CameraScaler::OnFrame() {
    if (GetScene().camera.aspect != fittedAspect_) {
        Fit();
    }
}

void CameraScaler::Fit() {
    Camera& camera = GetScene().camera;
    const float aspect = camera.aspect;
    fittedAspect_ = aspect;
    if (aspect <= 0) {
        return; // a window of no width has no shape to fit
    }
    const auto adapt = static_cast<float>(adaptPosition);
    if (maintainWidth) {
        // At aspect 0.5 the size becomes 5.625; with adaptPosition 1 the camera drops by 0.625,
        // which leaves the top edge 5 above CameraPos.y.
        camera.size = defaultWidth / aspect;
        camera.position = {CameraPos.x, CameraPos.y + (defaultHeight - camera.size) * adapt};
    } else {
        camera.position = {CameraPos.x + (defaultWidth - camera.size * aspect) * adapt,
                           CameraPos.y};
    }
}

} // namespace hailstone
