// A horizontal bar with a value in a range: a boss bar shown by code or a control the player drags.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

#include <functional>
#include <vector>

namespace hailstone {

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // A slider that only shows a value is not interactable; the pointer still cannot pass it.
    bool interactable = true;
    Color backgroundColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color fillColor{1.0f, 1.0f, 1.0f, 1.0f};

    float Value() const { return value_; }
    // Clamps to [minValue, maxValue] (rounds when wholeNumbers) and calls the change handlers
    // when the stored value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 for an empty range.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction) {
        SetValue(minValue + (maxValue - minValue) * fraction);
    }

    void AddChangeHandler(std::function<void(float)> handler);

private:
    float Clamped(float value) const;

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> changeHandlers_;
};

} // namespace hailstone
