/*
 * Keeps a slider's value within its limits and tells the handlers when it changes. Both setters
 * share the same clamping; only one of them notifies.
 */
#include "engine/ui/slider.hpp"

#include "engine/scene.hpp"

#include <algorithm>
#include <cmath>

namespace hailstone {

float Slider::Clamped(float value) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN would stick in every comparison; it reads as the low end.
    float clamped = std::isnan(value) ? low : std::clamp(value, low, high);
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    return clamped;
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamped(value);
}

void Slider::SetValue(float value) {
    const float clamped = Clamped(value);
    if (clamped == value_) {
        return;
    }
    // Stored before the handlers run, so they read the new value, and one that sets it again
    // returns early.
    value_ = clamped;
    // Walked by index: a handler may add handlers.
    for (std::size_t i = 0; i < changeHandlers_.size(); ++i) {
        // Copied because an added handler may move the vector's storage during the call.
        auto handler = changeHandlers_[i];
        GetScene().Call(*this, "slider change handler", [&] { handler(clamped); });
    }
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    return range == 0.0f ? 0.0f : (value_ - minValue) / range;
}

void Slider::AddChangeHandler(std::function<void(float)> handler) {
    changeHandlers_.push_back(std::move(handler));
}

} // namespace hailstone
