// A widget that runs its click handlers when pressed; the handlers go with the button's object.
#pragma once

#include "engine/core/component.hpp"

#include <functional>
#include <vector>

namespace hailstone {

class Button : public Component {
public:
    bool interactable = true;

    void AddClickHandler(std::function<void()> handler);
    void ClearClickHandlers() { clickHandlers_.clear(); }
    std::size_t ClickHandlerCount() const { return clickHandlers_.size(); }

    // Runs every click handler in the order added, each contained: one that throws is logged and
    // the others still run. Does nothing when not interactable or disabled.
    void Click();

private:
    std::vector<std::function<void()>> clickHandlers_;
};

} // namespace hailstone
