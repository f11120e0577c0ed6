// The part of the notice queue that the folders beneath the shell call. The queue derives from
// it, so in the shell and above this is still Toast::instance.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

#include <string>

namespace hailstone::shared {

class Toast : public Component {
public:
    // The one notice queue, seen as its shared part; empty until its object is created.
    static Ref<Toast> instance;

    void OnCreate() override;

    // Shows `message` for `seconds` of game time.
    virtual void ShowMessage(std::string message, float seconds) = 0;
};

} // namespace hailstone::shared
