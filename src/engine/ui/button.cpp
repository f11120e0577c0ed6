#include "engine/ui/button.hpp"

#include "engine/scene.hpp"

namespace hailstone {

void Button::AddClickHandler(std::function<void()> handler) {
    clickHandlers_.push_back(std::move(handler));
}

void Button::Click() {
    if (!interactable || !enabled) {
        return;
    }
    Scene& scene = GetScene();
    if (!scene.ui.clickClip.empty()) {
        scene.audio.Play(scene.ui.clickClip, scene.ui.clickVolume);
    }
    // Walked by index over a copy of each handler: a handler may add handlers or clear them.
    for (std::size_t i = 0; i < clickHandlers_.size(); ++i) {
        auto handler = clickHandlers_[i];
        GetScene().Call(*this, "click handler", handler);
    }
}

} // namespace hailstone
