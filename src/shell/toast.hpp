// Short notices for the player. For now a notice goes to the debug log only; the on-screen queue
// comes later.
#pragma once

#include "engine/ref.hpp"
#include "foundation/shared/toast.hpp"

#include <string>

namespace hailstone {

class Toast : public shared::Toast {
public:
    // The one notice queue of the game; empty until its object is created.
    static Ref<Toast> instance;

    void OnCreate() override;

    // Shows `message` for `seconds` of game time.
    void ShowMessage(std::string message, float seconds) override;
};

} // namespace hailstone
